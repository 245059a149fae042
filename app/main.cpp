#include <QApplication>
#include <QTimer>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/PainterCommandLine.h"

int main(int argc, char** argv) {
    if (const auto status = answerWithoutWindow(argc, argv)) return *status;
    QApplication app(argc, argv);
    configureApplication();
    namePainter();
    const PainterCommand command = parsePainterCommandLine(QCoreApplication::arguments());
    if (!command.start) return printAnswer(command);
    MainWindow window;
    window.show();
    window.activateWindow();
    // Once the loop runs, so that a failure's message box shows over the window.
    if (!command.file.isEmpty()) QTimer::singleShot(0, &window, [&window, &command] { window.openFile(command.file); });
    return QApplication::exec();
}
