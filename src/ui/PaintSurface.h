#pragma once
// A window with persistent drawing: a back colour plus an image that lines are drawn into and that the
// window repaints by itself. Setting the back colour clears what was drawn.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace wh {

class PaintSurface : public QWidget {
    Q_OBJECT
  public:
    explicit PaintSurface(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color);

    // Persistent drawing: once on, lines go into the stored image.
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    bool autoRedraw() const { return m_autoRedraw; }
    // One horizontal line, one pixel high, across the whole inner width at pixel row y.
    void drawRow(int y, QRgb color);
    void clearDrawing();
    const QImage& drawing() const { return m_drawing; }

    // The inner size in twips.
    double scaleWidth() const;
    double scaleHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QColor m_backColor = Qt::black;
    QImage m_drawing; // transparent where nothing was drawn
    bool m_autoRedraw = false;
};

} // namespace wh
