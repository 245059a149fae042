#include "app/QtFileUi.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "files/FileNames.h"

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Qt's own file dialog (never the desktop's, whose ways we cannot hold to)
// with two of its habits undone. It replaced the extension in the name field
// whenever the user picked another file type: the name typed or offered is
// the user's, and the type's extension is added to it later if it lacks it.
// And it accepted a name in a folder that does not exist.
class PainterFileDialog : public QFileDialog {
public:
    PainterFileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
        setOption(QFileDialog::DontUseNativeDialog);
        keepNameWhenTypeChanges();
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.first()).isDir() && !QFileInfo(files.first()).dir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                                     .arg(QDir::toNativeSeparators(QFileInfo(files.first()).path())));
            return;
        }
        QFileDialog::accept();
    }

private:
    // Qt applies the type in a slot of the type box's activation, where it also
    // rewrites the name; that slot now runs between taking the name and putting
    // it back.
    void keepNameWhenTypeChanges() {
        auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !name) return;
        if (!disconnect(types, SIGNAL(activated(int)), this, SLOT(_q_useNameFilter(int)))) return;
        connect(types, &QComboBox::activated, this, [this, name](int index) {
            const QString kept = name->text();
            QMetaObject::invokeMethod(this, "_q_useNameFilter", Qt::DirectConnection, Q_ARG(int, index));
            if (name->text() != kept) name->setText(kept);
        });
    }
};

}  // namespace

// Modal; the default file is split into the folder to open in and the name
// to propose. Any name whose folder exists is accepted, existing or not; the
// save dialog neither asks before replacing, nor adds a suffix, nor changes
// the name when the file type changes.
DialogChoice QtFileUi::run(bool saving, std::string_view title, const std::string& defaultFile,
                           std::span<const FilterRow> filters, int pattern) {
    PainterFileDialog dialog(parent_, qText(title));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList names;
    for (const FilterRow& row : filters) names << qText(row.description);
    dialog.setNameFilters(names);
    if (pattern >= 0 && pattern < names.size()) dialog.selectNameFilter(names[pattern]);
    const DefaultFile split = splitDefaultFile(defaultFile);
    if (!split.folder.empty()) dialog.setDirectory(qText(split.folder));
    if (!split.name.empty()) dialog.selectFile(qText(split.name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {dialog.selectedFiles().first().toStdString(), static_cast<int>(names.indexOf(dialog.selectedNameFilter()))};
}

DialogChoice QtFileUi::openDialog(std::string_view title, const std::string& defaultFile,
                                  std::span<const FilterRow> filters, int pattern) {
    return run(false, title, defaultFile, filters, pattern);
}

DialogChoice QtFileUi::saveDialog(std::string_view title, const std::string& defaultFile,
                                  std::span<const FilterRow> filters, int pattern) {
    return run(true, title, defaultFile, filters, pattern);
}

void QtFileUi::showMessage(std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, qText(title), qText(text), QMessageBox::Ok, parent_);
    box.exec();
}
