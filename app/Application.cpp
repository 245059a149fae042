#include "app/Application.h"

#include <QApplication>
#include <QIcon>

#include "app/LeanStyle.h"

void configureApplication() {
    Q_INIT_RESOURCE(murava);  // the icons live in the shell library
    QApplication::setApplicationName(QStringLiteral("murava"));
    QGuiApplication::setDesktopFileName(QStringLiteral("murava"));
    QApplication::setStyle(new LeanStyle);  // the application owns it
}

// Every window without an icon of its own shows the application's; the
// window system gets it rendered from the SVG at each of its sizes.
void setApplicationIcon() {
    static bool set = false;
    if (set) return;
    set = true;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/murava.svg")));
}
