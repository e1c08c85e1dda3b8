/*
 * Works out one colour for each pixel row of a top-to-bottom gradient and paints those rows into a
 * PaintSurface. gradientRows does the arithmetic in twips with running components in single
 * precision. drawGradient turns on persistent drawing, takes the row count from the target's
 * height in twips and passes each row to drawRow by its index.
 */
#include "ui/Gradient.h"

#include "ui/PaintSurface.h"
#include "ui/Twips.h"

#include <cmath>

namespace wh {

namespace {
int rowComponent(float value) {
    // Nearest integer, halves to even (the current rounding mode of the FPU).
    const float rounded = std::nearbyint(value);
    // Clamping follows rounding: 255.4 gives 255, 255.6 rounds to 256 and becomes 255, and -0.5
    // rounds to -0 and gives 0.
    if (rounded > 255.0f)
        return 255;
    if (rounded < 0.0f)
        return 0;
    return static_cast<int>(rounded);
}
} // namespace

QList<QRgb> gradientRows(double heightTwips, double twipsPerPixel, qint16 topR, qint16 bottomR, qint16 topG,
                         qint16 bottomG, qint16 topB, qint16 bottomB) {
    QList<QRgb> rows;
    if (!(heightTwips > 0) || !(twipsPerPixel > 0))
        return rows;
    const float h = static_cast<float>(heightTwips);
    const float p = static_cast<float>(twipsPerPixel);
    // The difference is wrapped back to 16 bits before the division. For example, top 0, bottom
    // 255 and a height of 1500 twips give 0.17 per twip.
    const float dR = static_cast<float>(static_cast<qint16>(bottomR - topR)) / h;
    const float dG = static_cast<float>(static_cast<qint16>(bottomG - topG)) / h;
    const float dB = static_cast<float>(static_cast<qint16>(bottomB - topB)) / h;
    float r = topR, g = topG, b = topB;
    // y runs 0, p, 2p, … while it does not pass H.
    const qint64 count = static_cast<qint64>(std::floor(heightTwips / twipsPerPixel + 1e-9)) + 1;
    rows.reserve(count);
    for (qint64 k = 0; k < count; ++k) {
        rows.append(qRgb(rowComponent(r), rowComponent(g), rowComponent(b)));
        r = r + dR * p;
        g = g + dG * p;
        b = b + dB * p;
    }
    return rows;
}

void drawGradient(PaintSurface& target, qint16 topR, qint16 bottomR, qint16 topG, qint16 bottomG, qint16 topB,
                  qint16 bottomB) {
    target.setAutoRedraw(true);
    const QList<QRgb> rows =
        gradientRows(target.scaleHeight(), twipsPerPixel(), topR, bottomR, topG, bottomG, topB, bottomB);
    for (int k = 0; k < rows.size(); ++k)
        target.drawRow(k, rows[k]);
}

} // namespace wh
