#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

#include "app/MainWindow.h"
#include "app/PainterCommandLine.h"

namespace {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("murava"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MURAVA_VERSION));
}

int stop(const PainterCommand& command) {
    std::fputs(command.text.toLocal8Bit().constData(), command.exitStatus == 0 ? stdout : stderr);
    return command.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    // Help, the version and usage errors are answered without a window
    // system, unless Qt's own options may be what the parser did not know.
    PainterCommand command;
    {
        const QCoreApplication early(argc, argv);
        nameApplication();
        command = parsePainterCommandLine(QCoreApplication::arguments());
        if (!command.start && (command.exitStatus == 0 || !mayHoldQtOptions(QCoreApplication::arguments())))
            return stop(command);
    }
    QApplication app(argc, argv);
    nameApplication();
    command = parsePainterCommandLine(QCoreApplication::arguments());
    if (!command.start) return stop(command);
    QApplication::setApplicationDisplayName(QStringLiteral("Murava painter"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/murava.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("murava"));
    MainWindow window;
    window.show();
    window.activateWindow();
    // Once the loop runs, so that a failure's message box shows over the window.
    if (!command.file.isEmpty()) QTimer::singleShot(0, &window, [&window, &command] { window.openFile(command.file); });
    return QApplication::exec();
}
