#include "app/QtFileUi.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <optional>

#include "files/FileNames.h"

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool isUserInput(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel;
}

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
                                 QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                                     .arg(QDir::toNativeSeparators(QFileInfo(files.first()).path())));
            return;
        }
        QFileDialog::accept();
    }

protected:
    // Every pick of a type begins with the mouse, a key or the wheel on the
    // type box (its list opens from there): the name as it stands then is kept.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == types_ && isUserInput(event->type())) nameBeforePick_ = name_->text();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Qt rewrites the name in its own slot of the type box's activation,
    // connected before this one, so this one puts the name back.
    void keepNameWhenTypeChanges() {
        types_ = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types_ || !name_) return;
        types_->installEventFilter(this);
        connect(name_, &QLineEdit::textEdited, this, [this] { nameBeforePick_.reset(); });
        connect(types_, &QComboBox::activated, this, [this] {
            if (nameBeforePick_ && name_->text() != *nameBeforePick_) name_->setText(*nameBeforePick_);
            nameBeforePick_.reset();
        });
    }

    QComboBox* types_ = nullptr;
    QLineEdit* name_ = nullptr;
    std::optional<QString> nameBeforePick_;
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
