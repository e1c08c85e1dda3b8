#pragma once
// Positions and sizes are kept in twips (1/1440 inch) and turned into pixels only at the widget boundary.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cmath>

namespace wh {

// Twips per pixel of the primary screen: 1440 / logical DPI (15 at 96 DPI).
inline double TwipsPerPixel() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel()));
}
inline int PixelsToTwips(double pixels) {
    return static_cast<int>(std::lround(pixels * TwipsPerPixel()));
}
inline QRect TwipsRect(double left, double top, double width, double height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace wh
