#pragma once
// A plain box that shows one colour, kept as the settings store keeps colours (0x00BBGGRR, red in the low
// byte).

#include "ui/Colors.h"

#include <QFrame>

namespace wh {

class ColorBox final : public QFrame {
  public:
    explicit ColorBox(QWidget* parent = nullptr) : QFrame(parent) {
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        setBackColor(0);
    }

    void setBackColor(qint32 value) {
        m_value = value;
        QPalette pal = palette();
        pal.setColor(QPalette::Window, color());
        setPalette(pal);
    }
    qint32 backColor() const { return m_value; }
    QColor color() const { return colorFromStored(m_value); }

  private:
    qint32 m_value = 0;
};

} // namespace wh
