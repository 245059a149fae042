#include "app/QtFileUi.h"

#include <QFileDialog>
#include <QMessageBox>

#include "files/FileNames.h"

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Modal; the default file is split into the folder to open in and the name
// to propose. Any name whose folder exists is accepted, existing or not; the
// save dialog neither asks before replacing nor adds a suffix.
DialogChoice QtFileUi::run(bool saving, std::string_view title, const std::string& defaultFile,
                           std::span<const FilterRow> filters, int pattern) {
    QFileDialog dialog(parent_, qText(title));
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
