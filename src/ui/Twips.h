#pragma once
// Positions and sizes are kept in twips (1/1440 inch) and turned into pixels only at the widget boundary.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cmath>

namespace wh {

// Twips per pixel of the primary screen: 1440 / logical DPI (15 at 96 DPI).
inline double twipsPerPixel() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / twipsPerPixel()));
}
inline int pixelsToTwips(double pixels) {
    return static_cast<int>(std::lround(pixels * twipsPerPixel()));
}
inline QRect twipsRect(double left, double top, double width, double height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace wh
