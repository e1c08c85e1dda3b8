/*
 * A widget that keeps an image of drawn rows over a back colour. drawRow writes straight into the
 * image and grows it to the widget's size when needed. paintEvent fills the exposed rectangle with
 * the back colour and then draws the matching part of the image over it. Setting the back colour
 * or clearing the drawing drops the image and schedules a repaint.
 */
#include "ui/PaintSurface.h"

#include "ui/Twips.h"

#include <QPainter>
#include <QResizeEvent>

namespace wh {

PaintSurface::PaintSurface(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // Declared opaque because paintEvent fills every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintSurface::setBackColor(const QColor& color) {
    m_backColor = color;
    clearDrawing();
}

void PaintSurface::clearDrawing() {
    m_drawing = QImage();
    update();
}

void PaintSurface::drawRow(int y, QRgb color) {
    if (y < 0 || y >= height() || width() <= 0)
        return;
    // After a resize, the old image is copied into the top-left corner of a transparent one of the
    // new size; rows outside the old image stay transparent until they are drawn.
    if (m_drawing.size() != size()) {
        QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        if (!m_drawing.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_drawing);
        }
        m_drawing = grown;
    }
    auto* line = reinterpret_cast<QRgb*>(m_drawing.scanLine(y));
    // Alpha is forced to full, so even a colour with zero alpha covers the back colour.
    const QRgb opaque = color | 0xFF000000u;
    std::fill(line, line + m_drawing.width(), opaque);
    // Only the one-pixel row that changed is repainted.
    update(0, y, width(), 1);
}

double PaintSurface::scaleWidth() const {
    return width() * twipsPerPixel();
}
double PaintSurface::scaleHeight() const {
    return height() * twipsPerPixel();
}

void PaintSurface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), m_backColor);
    if (!m_drawing.isNull())
        p.drawImage(event->rect().topLeft(), m_drawing, event->rect());
}

void PaintSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

} // namespace wh
