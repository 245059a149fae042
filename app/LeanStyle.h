#pragma once

#include <QProxyStyle>

// The application's style: the default one (Fusion here), as it is, but
// without the icons of the overflow buttons of the menu bar and the tool
// bar, which never show in the painter's fixed-size window. Qt loads them as
// each bar is built, and the first picture a run reads makes Qt open every
// image-format plug-in it has: milliseconds before the first paint, for two
// icons nobody sees.
class LeanStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
