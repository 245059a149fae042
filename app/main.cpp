#include <QApplication>

#include "app/Application.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    configureApplication();
    MainWindow window;
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
