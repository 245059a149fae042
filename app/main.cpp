#include <QApplication>
#include <QIcon>

#include "app/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("murava"));
    QApplication::setApplicationDisplayName(QStringLiteral("Murava painter"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/murava.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("murava"));
    MainWindow window;
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
