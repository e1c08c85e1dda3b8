/*
 * A push button that paints its own face. The style draws the bevel alone, with the text and icon
 * cleared. The icon and the caption are then placed one above the other and centred as a block
 * inside the contents rectangle. sizeHint returns captionRoom, which uses the same gap between
 * picture and caption as paintEvent.
 */
#include "ui/PictureButton.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace wh {

PictureButton::PictureButton(const QString& caption, const QIcon& picture, QWidget* parent)
    : QPushButton(caption, parent) {
    setIcon(picture);
    setIconSize(QSize(32, 32));
}

QSize PictureButton::captionRoom() const {
    // Measured with mnemonics shown, so the "&" of an access key takes no width.
    const QSize caption = QFontMetrics(font()).size(Qt::TextShowMnemonic, text());
    // 12 and 6: the bevel and the room the style keeps around the contents.
    return {std::max(caption.width(), iconSize().width()) + 12,
            iconSize().height() + kGap + caption.height() + 6};
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The frame alone; picture and caption are drawn inside it, one above the other, centred together.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const int textHeight = fontMetrics().height();
    // The picture shrinks when the button is smaller than its hint, while the caption always keeps
    // a full line of height.
    const QSize picture = iconSize().boundedTo(QSize(inner.width(), inner.height() - textHeight - kGap));
    // Example: contents 60 high, a picture 32 high, text 14 and the gap of 4 leave 10 spare, so
    // the block starts 5 below the top.
    const int top = inner.top() + (inner.height() - picture.height() - textHeight - kGap) / 2;
    // A disabled button greys both parts: the icon through this mode, the caption through
    // isEnabled() passed to drawItemText.
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&p, QRect(inner.left(), top, inner.width(), picture.height()), Qt::AlignCenter, mode);
    const QRect textRect(inner.left(), top + picture.height() + kGap, inner.width(), textHeight);
    p.drawItemText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                   QPalette::ButtonText);
}

} // namespace wh
