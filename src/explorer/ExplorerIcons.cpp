/*
 * Paints each toolbar command's picture in code onto a transparent 16-by-16 pixmap and returns it
 * as a QIcon. The command index picks a case in explorerToolbarIcon. Both folder commands start
 * from one shared folder shape, and the four file commands start from one or two shared page
 * shapes drawn at an offset. Both delete commands add the same red cross in the lower right. An
 * index with no case gives a fully transparent icon.
 */
#include "explorer/ExplorerIcons.h"

#include "explorer/ExplorerRules.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace wh {

namespace {

// Side of the icon in pixels; every coordinate below is chosen for this square.
constexpr int kSize = 16;

// Draws a page 9 wide and 12 tall with a folded top-right corner, its top-left at (x, y), then
// gray text lines at y+5, y+7 and y+9. Copy File uses the offset to overlap two pages, at (1,0)
// and (6,3).
void drawFile(QPainter& p, int x, int y) {
    QPolygon page;
    page << QPoint(x, y) << QPoint(x + 6, y) << QPoint(x + 9, y + 3) << QPoint(x + 9, y + 12)
         << QPoint(x, y + 12);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawLine(x + 6, y, x + 6, y + 3);
    p.drawLine(x + 6, y + 3, x + 9, y + 3);
    p.setPen(Qt::gray);
    for (int line = y + 5; line <= y + 10; line += 2)
        p.drawLine(x + 2, line, x + 7, line);
}

void drawFolder(QPainter& p) {
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(255, 214, 90));
    p.drawRect(1, 4, 12, 9);
    p.drawRect(1, 2, 5, 2);
}

// Keeps to the lower-right quarter, from (9,8) to (14,13), so the folder or page under it stays
// recognisable.
void drawCross(QPainter& p) {
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(9, 8, 14, 13);
    p.drawLine(14, 8, 9, 13);
}

} // namespace

QIcon explorerToolbarIcon(int command) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    switch (command) {
    case CmdRefresh: {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree. The arc starts at 60° and sweeps 280°,
        // which leaves an 80° gap at the top right for the arrowhead.
        p.drawArc(QRect(3, 3, 10, 10), 60 * 16, 280 * 16);
        QPolygonF head;
        head << QPointF(9, 1) << QPointF(14, 3.5) << QPointF(9, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(head);
        break;
    }
    case CmdExit: {
        p.setPen(Qt::black);
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(2, 1, 8, 14); // the door
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawLine(7, 8, 14, 8);
        p.drawLine(11, 5, 14, 8);
        p.drawLine(11, 11, 14, 8);
        break;
    }
    case CmdNewFolder:
        drawFolder(p);
        p.setPen(QPen(QColor(0, 140, 0), 2));
        p.drawLine(12, 7, 12, 14);
        p.drawLine(9, 11, 15, 11);
        break;
    case CmdDeleteFolder:
        drawFolder(p);
        drawCross(p);
        break;
    case CmdCopyFile:
        drawFile(p, 1, 0);
        drawFile(p, 6, 3);
        break;
    case CmdDeleteFile:
        drawFile(p, 1, 1);
        drawCross(p);
        break;
    case CmdRenameFile:
        drawFile(p, 1, 1);
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawLine(8, 14, 14, 8); // the pencil
        p.setPen(QPen(QColor(200, 120, 0), 2));
        p.drawLine(13, 9, 15, 7);
        break;
    case CmdMoveFile:
        drawFile(p, 0, 1);
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawLine(8, 11, 14, 11);
        p.drawLine(11, 8, 14, 11);
        p.drawLine(11, 14, 14, 11);
        break;
    default:
        break;
    }
    // Painting has to be finished before the pixmap is turned into the icon.
    p.end();
    return QIcon(pm);
}

} // namespace wh
