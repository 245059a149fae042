/*
 * Lets code that knows only FileUi ask for file names and show messages. The private run takes the
 * same arguments as both dialogs, plus a flag that tells saving from opening.
 */
#pragma once

#include "commands/FileCommands.h"

class QWidget;

// The file dialogs and message boxes of the window, through Qt.
class QtFileUi : public FileUi {
public:
    explicit QtFileUi(QWidget* parent) : parent_(parent) {}

    DialogChoice openDialog(std::string_view title, const std::string& defaultFile,
                            std::span<const FilterRow> filters, int pattern) override;
    DialogChoice saveDialog(std::string_view title, const std::string& defaultFile,
                            std::span<const FilterRow> filters, int pattern) override;
    void showMessage(std::string_view title, std::string_view text) override;

private:
    DialogChoice run(bool saving, std::string_view title, const std::string& defaultFile,
                     std::span<const FilterRow> filters, int pattern);
    // Never deleted here, so the widget must outlive its use.
    QWidget* parent_;
};
