/*
 * Draws some of the admin buttons' pictures with QPainter on 32-pixel transparent squares and
 * takes the rest from the application style's standard icons. buttonPicture maps each Picture to
 * one of the two sources, and each call draws a fresh pixmap, since nothing is cached.
 */
#include "ui/ButtonPictures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace wh {

namespace {
// The side of every drawn canvas. drawSpecial also uses it as the box its text is centred in.
constexpr int kSize = 32;

// Filled transparent so the button face shows around the shapes; without the fill the new pixmap's
// pixels are not defined.
QPixmap canvas() {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

// A ring at the left, a shaft to its right and two teeth hanging below the shaft.
QPixmap drawKey() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 0), 2));
    p.setBrush(QColor(230, 190, 40));
    p.drawEllipse(QRectF(3, 9, 13, 13));
    p.drawRect(QRectF(15, 14, 14, 4));
    p.drawRect(QRectF(23, 18, 3, 5));
    p.drawRect(QRectF(19, 18, 3, 4));
    p.setBrush(Qt::white);
    // Drawn last and centred on the ring (both centres at 9.5, 15.5), so the white covers the
    // ring's fill and leaves a hole.
    p.drawEllipse(QRectF(7, 13, 5, 5));
    return pm;
}

// No antialiasing, so the rectangles keep hard pixel edges.
QPixmap drawAdd() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(2, 8, 22, 14); // a button face
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 140, 0));
    // Both bars are centred at (25, 16) to form a plus, which sticks out past the face's right
    // edge at 24.
    p.drawRect(20, 14, 10, 4);
    p.drawRect(23, 11, 4, 10);
    return pm;
}

// Three grey boxes on a blue screen, with the fourth place taken by a white arrow whose head
// points up-left at (18, 17).
QPixmap drawLayout() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 0, 160));
    p.drawRect(1, 3, 29, 25); // the screen
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(4, 6, 10, 5);
    p.drawRect(17, 6, 10, 5);
    p.drawRect(4, 14, 10, 5);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(18, 17, 27, 26); // the move arrow
    p.drawLine(18, 17, 18, 22);
    p.drawLine(18, 17, 23, 17);
    return pm;
}

QPixmap drawGear() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre makes each rotate turn about the middle; eight turns of 45
    // degrees bring the painter back to where it began.
    p.translate(16, 16);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(150, 150, 160));
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-3, -14, 6, 8));
        p.rotate(45);
    }
    // The body is drawn after the teeth and covers their inner ends, so only y -14 to -10 of each
    // tooth shows.
    p.drawEllipse(QRectF(-10, -10, 20, 20));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(-4, -4, 8, 8));
    return pm;
}

QPixmap drawLock() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse, ending at y
    // 11 where the legs start.
    p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 11), QPointF(9, 15));
    p.drawLine(QPointF(23, 11), QPointF(23, 15));
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(230, 190, 40));
    // The body starts at y 14 and is drawn after the legs, so it covers their lower ends.
    p.drawRect(QRectF(6, 14, 20, 15));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(14, 18, 4, 4));
    p.drawRect(QRectF(15, 21, 2, 5));
    return pm;
}

QPixmap drawSpecial() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    // The family is resolved among the installed fonts, so the glyph's shape depends on the
    // computer.
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(160, 0, 0));
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("&"));
    return pm;
}

QPixmap drawEraser() {
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 18, 24)); // a sheet
    p.setPen(QPen(QColor(128, 128, 128), 1));
    // Five ruled lines, at y 7, 11, 15, 19 and 23.
    for (int y = 7; y < 24; y += 4)
        p.drawLine(7, y, 19, y);
    p.translate(22, 22);
    // The eraser is turned about (22, 22) so that it lies across the sheet's lower right corner.
    p.rotate(-45);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(-8, -4, 16, 8));
    return pm;
}

// The look follows the application's current style.
QIcon standard(QStyle::StandardPixmap sp) {
    return QApplication::style()->standardIcon(sp);
}
} // namespace

QIcon buttonPicture(Picture picture) {
    switch (picture) {
    case Picture::Key:
        return QIcon(drawKey());
    case Picture::Log:
        return standard(QStyle::SP_FileDialogContentsView);
    case Picture::Add:
        return QIcon(drawAdd());
    case Picture::Disk:
        return standard(QStyle::SP_DriveFDIcon);
    case Picture::Layout:
        return QIcon(drawLayout());
    case Picture::About:
        return standard(QStyle::SP_MessageBoxInformation);
    case Picture::Settings:
        return QIcon(drawGear());
    case Picture::Exit:
        return standard(QStyle::SP_DialogCloseButton);
    case Picture::Lock:
        return QIcon(drawLock());
    case Picture::Ok:
        return standard(QStyle::SP_DialogOkButton);
    case Picture::Browse:
        return standard(QStyle::SP_DirOpenIcon);
    case Picture::Special:
        return QIcon(drawSpecial());
    case Picture::Delete:
        return standard(QStyle::SP_TrashIcon);
    case Picture::Clear:
        return QIcon(drawEraser());
    }
    // Reached only by a value outside the enumerators, which gets a null icon.
    return {};
}

} // namespace wh
