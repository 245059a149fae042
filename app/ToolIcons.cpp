#include "app/ToolIcons.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstring>

QImage toolIconImage(const char* name, int size) {
    for (std::size_t i = 0; i < ToolIconCount; ++i) {
        const ToolIconPixels& icon = ToolIconTable[i];
        if (icon.size == size && std::strcmp(icon.name, name) == 0)
            return QImage(reinterpret_cast<const uchar*>(icon.pixels), icon.width, icon.height, icon.width * 4,
                          QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

// 16, 24 or 32 pixels for the 16-pixel button, by the screen's density: the
// one size the first paint needs.
QIcon toolIcon(const char* name) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal density = screen ? screen->devicePixelRatio() : 1;
    const int size = density >= 1.75 ? 32 : density >= 1.25 ? 24 : 16;
    return QIcon(QPixmap::fromImage(toolIconImage(name, size)));
}
