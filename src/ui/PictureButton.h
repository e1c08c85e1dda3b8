#pragma once
// A command button in graphical style: its picture above its caption. It stays a push button, so a dialog's
// default button, Enter and access keys work as on any other.

#include <QPushButton>

namespace wh {

class PictureButton final : public QPushButton {
    Q_OBJECT
  public:
    PictureButton(const QString& caption, const QIcon& picture, QWidget* parent);

    // The room picture and caption need one above the other, the bevel included.
    QSize captionRoom() const;
    QSize sizeHint() const override { return captionRoom(); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    static constexpr int kGap = 4; // between the picture and the caption
};

} // namespace wh
