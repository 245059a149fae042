#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the painter's command line asks for: start (with a file to open, or
// with the empty picture when file is empty), or stop at once with text to
// print: the help or the version (status 0, to standard output) or a usage
// error (status 2, to standard error).
struct PainterCommand {
    bool start = true;
    QString file;
    int exitStatus = 0;
    QString text;
};

// arguments as QCoreApplication::arguments() gives them, the program first.
PainterCommand parsePainterCommandLine(const QStringList& arguments);

// True when an argument could be one of Qt's own options (a single-dash
// word: -platform, -style), which only QApplication takes out.
bool mayHoldQtOptions(const QStringList& arguments);

// Sets the application's name and version, which --version prints.
void namePainter();

// Answers help, the version and usage errors before any window system is
// opened, unless Qt's own options may be what the parser did not know; then
// QApplication takes those out and the caller parses again. Empty when the
// program goes on.
std::optional<int> answerWithoutWindow(int argc, char** argv);

// Prints a stopping command's text and gives its exit status.
int printAnswer(const PainterCommand& command);
