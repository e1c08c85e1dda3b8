/*
 * Builds and keeps the lock screen's button array: the constructor makes hidden template element
 * 0, and create() loads the button list and appends one button per record, or a single default
 * admin button for an empty list. Each button emits clicked() with its position in the array.
 * Rectangles come from twips through placed(), offset by an origin that setOrigin() also applies
 * to existing buttons. After removeAll() only the template is left, so the next button made takes
 * index 1 again.
 */
#include "shell/LockButtons.h"

#include "config/ButtonModel.h"
#include "config/Services.h"
#include "config/SettingsStore.h"
#include "ui/EnterKey.h"
#include "ui/Fonts.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"

#include <QPushButton>

#include <algorithm>
#include <utility>

namespace wh {

LockButtons::LockButtons(const Services& ctx, QWidget* screen, QObject* watcher)
    : m_services(ctx), m_screen(screen), m_watcher(watcher) {
    auto* template0 = new QPushButton(screen);
    template0->setObjectName(QStringLiteral("cmdButton_0"));
    template0->hide();
    m_buttons.append(template0);
}

QPushButton* LockButtons::newButton() {
    // The new element takes the number one above the highest existing one.
    const int index = static_cast<int>(m_buttons.size());
    auto* b = new QPushButton(m_screen);
    b->setObjectName(QStringLiteral("cmdButton_%1").arg(index));
    b->setFocusPolicy(Qt::TabFocus);
    b->setMouseTracking(true);
    b->installEventFilter(m_watcher);
    enterPressesWhenFocused(b);
    m_buttons.append(b);
    // The index is captured by value, so clicked() always reports the array slot the button was
    // appended at.
    connect(b, &QPushButton::clicked, this, [this, index] { emit clicked(index); });
    return b;
}

void LockButtons::create(int widthTwips, int heightTwips, bool withToolTips) {
    ButtonModel& model = *m_services.buttons;
    model.load(widthTwips, heightTwips);
    if (model.count() == 0) {
        QPushButton* b = newButton();
        b->setText(QStringLiteral("&Admin (Default)"));
        if (withToolTips)
            b->setToolTip(QStringLiteral("&Admin (Default)"));
        b->setFont(buttonFontOf(m_services.settings->buttonFont()));
        // The default button is 2200 x 400 twips at the layout origin, and no tab order is set for
        // it.
        b->setGeometry(placed(0, 0, 2200, 400));
        b->show();
        return;
    }
    // On-screen button i (from 1) shows record i - 1.
    for (const ButtonRecord& rec : model.records()) {
        QPushButton* b = newButton();
        b->setText(rec.Caption);
        if (withToolTips)
            b->setToolTip(plainToolTip(rec.Caption));
        b->setFont(buttonFontOf(m_services.settings->buttonFont()));
        b->setGeometry(placed(rec.Left, rec.Top, rec.Width, rec.Height));
        b->show();
    }
    orderTabsByPosition();
}

void LockButtons::orderTabsByPosition() {
    QList<QPushButton*> placed = m_buttons.mid(1);
    // Pairs compare y first, so a button at (x 500, y 10) tabs before one at (x 0, y 20);
    // stable_sort keeps record order for equal positions.
    std::stable_sort(placed.begin(), placed.end(), [](const QPushButton* a, const QPushButton* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (qsizetype i = 1; i < placed.size(); ++i)
        QWidget::setTabOrder(placed[i - 1], placed[i]);
}

QRect LockButtons::placed(double left, double top, double width, double height) const {
    return twipsRect(left, top, width, height).translated(m_origin);
}

void LockButtons::setOrigin(QPoint origin) {
    // Only the difference from the old origin moves the run-time buttons; the template stays put,
    // and later placed() calls use the new origin.
    const QPoint shift = origin - m_origin;
    m_origin = origin;
    if (shift.isNull())
        return;
    for (qsizetype i = 1; i < m_buttons.size(); ++i)
        m_buttons[i]->move(m_buttons[i]->pos() + shift);
}

void LockButtons::removeAll() {
    while (m_buttons.size() > 1) {
        QPushButton* b = m_buttons.takeLast();
        b->hide();
        // The clicked button may be the log-out button itself, still in its click handler.
        b->deleteLater();
    }
}

void LockButtons::setEnabled(int count, bool on) {
    // Stops at the array's end, so a count above the number of buttons touches nothing past it; a
    // count of 0 changes nothing.
    for (int i = 1; i <= count && i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(on);
}

int LockButtons::countOnFile() const {
    return readButtonFileCount(m_services.buttons->fileName()).value_or(m_services.buttons->count());
}

} // namespace wh
