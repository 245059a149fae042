#pragma once

#include <QString>
#include <QStringList>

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
