#include "app/Application.h"

#include <QApplication>
#include <QIcon>

void configureApplication() {
    Q_INIT_RESOURCE(murava);  // the icons live in the shell library
    QApplication::setApplicationName(QStringLiteral("murava"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/murava.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("murava"));
}
