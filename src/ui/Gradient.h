#pragma once
// The vertical colour gradient of the lock screen's background (also drawn by the settings preview).

#include <QList>
#include <QRgb>

namespace wh {

class PaintSurface;

// The colour of every row the painter draws, top first: rows at y = 0, p, 2p, … up to and including the
// height H (twips), p being the twips per pixel. The running components are kept in single precision and
// rounded halves to even for each row; a component above 255 counts as 255, one below 0 as 0.
QList<QRgb> gradientRows(double heightTwips, double twipsPerPixel, qint16 topR, qint16 bottomR, qint16 topG,
                         qint16 bottomG, qint16 topB, qint16 bottomB);

// Draws the gradient over the whole inner area of the target, one line per pixel row, into its
// persistent drawing.
void drawGradient(PaintSurface& target, qint16 topR, qint16 bottomR, qint16 topG, qint16 bottomG, qint16 topB,
                  qint16 bottomB);

} // namespace wh
