/*
 * Answers the two tool-bar extension pixmaps with a null icon, others through QProxyStyle.
 */
#include "app/LeanStyle.h"

QIcon LeanStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) return {};
    return QProxyStyle::standardIcon(icon, option, widget);
}
