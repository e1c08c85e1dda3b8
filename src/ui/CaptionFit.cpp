#include "ui/CaptionFit.h"

#include "ui/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace wh {

namespace {

// The room kept between a control and the edge of its frame or window, and between neighbours, in pixels.
constexpr int kEdge = 4;
constexpr int kGap = 4;

bool isFree(const QWidget* w) {
    return w->property(kFreeGeometryProperty).toBool();
}

// A widget whose children are controls of the window: a window, a frame, a page or a plain panel. The insides
// of composite controls (lists, boxes, scroll bars, tabs) are theirs to lay out.
bool holdsPlacedControls(const QWidget* w) {
    return !qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QComboBox*>(w) &&
           !qobject_cast<const QAbstractSpinBox*>(w) && !qobject_cast<const QLineEdit*>(w) &&
           !qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QTabBar*>(w) &&
           !qobject_cast<const QTabWidget*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
           !qobject_cast<const QLabel*>(w);
}

bool hasBorder(const QWidget* w) {
    if (const auto* frame = qobject_cast<const QFrame*>(w))
        return frame->frameShape() != QFrame::NoFrame;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

std::vector<QWidget*> placedChildren(const QWidget* parent) {
    std::vector<QWidget*> out;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && !isFree(w))
            out.push_back(w);
    }
    return out;
}

bool rowsOverlap(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

struct Moved {
    QWidget* widget;
    int from;     // siblings starting at or right of this are in its way
    int oldRight; // its right edge before it grew or moved: the gap to a neighbour is kept
};

// Moves whatever stands in the way of a widget that grew (or moved) to the right, with the column it stands
// in, and so on along the row, so that nothing overlaps.
void pushRight(const std::vector<QWidget*>& siblings, Moved first) {
    std::vector<Moved> work{first};
    for (int guard = 0; !work.empty() && guard < 1000; ++guard) {
        const Moved m = work.back();
        work.pop_back();
        QWidget* a = m.widget;
        const QRect ag = a->geometry();
        for (QWidget* b : siblings) {
            if (b == a || b->x() < m.from || !rowsOverlap(ag, b->geometry()))
                continue;
            const int gap = b->x() >= m.oldRight ? std::max(kGap, b->x() - m.oldRight) : kGap;
            const int shift = ag.right() + gap - b->x();
            if (shift <= 0)
                continue;
            // The whole column moves, so that boxes lined up under each other stay lined up.
            const int column = b->x();
            for (QWidget* c : siblings) {
                if (c == a || std::abs(c->x() - column) > 1)
                    continue;
                const int cOldRight = c->geometry().right() + 1;
                c->move(c->x() + shift, c->y());
                work.push_back({c, cOldRight, cOldRight});
            }
        }
    }
}

void fitContainer(QWidget* container) {
    const std::vector<QWidget*> children = placedChildren(container);
    for (QWidget* c : children) {
        if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLabel*>(c) && holdsPlacedControls(c))
            fitContainer(c);
    }
    for (QWidget* c : children) {
        const QSize need = captionNeed(c);
        const int oldRight = c->geometry().right() + 1;
        const QSize size(std::max(c->width(), need.width()), std::max(c->height(), need.height()));
        if (size != c->size())
            c->resize(size);
        // A caption's text also pushes away a neighbour that was placed over it.
        if (!need.isEmpty())
            pushRight(children, {c, c->x() + 1, oldRight});
        else if (c->geometry().right() + 1 > oldRight)
            pushRight(children, {c, oldRight, oldRight});
    }
    int right = 0;
    int bottom = 0;
    for (const QWidget* c : children) {
        right = std::max(right, c->geometry().right() + 1 + kEdge);
        bottom = std::max(bottom, c->geometry().bottom() + 1 + kEdge);
    }
    const QSize size(std::max(container->width(), right), std::max(container->height(), bottom));
    if (size == container->size())
        return;
    if (container->minimumSize() == container->maximumSize())
        container->setFixedSize(size);
    else
        container->resize(size);
}

void collectClipped(const QWidget* container, QStringList& out) {
    const std::vector<QWidget*> children = placedChildren(container);
    const QRect inside = container->rect();
    auto name = [](const QWidget* w) {
        return QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
    };
    for (const QWidget* c : children) {
        if (c->isHidden())
            continue;
        const QSize need = captionNeed(c);
        if (c->width() < need.width() || c->height() < need.height())
            out << QStringLiteral("%1: %2x%3, its caption needs %4x%5")
                       .arg(name(c))
                       .arg(c->width())
                       .arg(c->height())
                       .arg(need.width())
                       .arg(need.height());
        // A control with a border loses it on the window's last column; a plain panel may fill its parent.
        if (!inside.contains(c->geometry()) || (hasBorder(c) && c->geometry().right() >= inside.right()))
            out << QStringLiteral("%1: reaches past the edge of %2").arg(name(c), name(container));
        // A caption's text must not run under a neighbour.
        if (!need.isEmpty() && (qobject_cast<const QLabel*>(c) || qobject_cast<const QCheckBox*>(c) ||
                                qobject_cast<const QRadioButton*>(c))) {
            const QRect text(c->pos(), need.boundedTo(c->size()));
            for (const QWidget* other : children) {
                if (other != c && !other->isHidden() && !qobject_cast<const QGroupBox*>(other) &&
                    text.intersects(other->geometry()))
                    out << QStringLiteral("%1: its caption runs under %2").arg(name(c), name(other));
            }
        }
        if (!qobject_cast<const QAbstractButton*>(c) && !qobject_cast<const QLabel*>(c) &&
            holdsPlacedControls(c))
            collectClipped(c, out);
    }
}

} // namespace

QSize captionNeed(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        if (label->wordWrap())
            return {0, label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w)->text().isEmpty() ? QSize() : w->sizeHint();
    if (const auto* button = qobject_cast<const PictureButton*>(w))
        return button->text().isEmpty() ? QSize() : button->captionRoom();
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty())
            return {};
        const QSize text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
        int width = text.width() + 12; // the bevel and the room the style keeps around the text
        int height = text.height() + 6;
        if (!button->icon().isNull()) {
            width += button->iconSize().width() + 4;
            height = std::max(height, button->iconSize().height() + 6);
        }
        return {width, height};
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
        if (frame->title().isEmpty())
            return {};
        const QSize text = QFontMetrics(frame->font()).size(Qt::TextShowMnemonic, frame->title());
        return {text.width() + 16, text.height()};
    }
    return {};
}

void fitCaptions(QWidget* window) {
    fitContainer(window);
}

QStringList clippedControls(const QWidget* window) {
    QStringList out;
    collectClipped(window, out);
    return out;
}

} // namespace wh
