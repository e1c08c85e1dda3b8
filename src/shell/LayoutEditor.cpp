#include "shell/LayoutEditor.h"

#include "admin/ButtonEditor.h"
#include "config/ButtonModel.h"
#include "config/SettingsStore.h"
#include "log/EventLog.h"
#include "shell/IdleWatcher.h"
#include "shell/LockButtons.h"
#include "shell/LockScreen.h"
#include "ui/PlainText.h"
#include "ui/SaveFailure.h"
#include "ui/Twips.h"

#include <QChildEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace wh {

namespace {
constexpr int kBottomMargin = 192; // twips kept free below dragged buttons

qint16 toField(double twips) {
    return static_cast<qint16>(std::clamp<qint64>(roundHalfEven(twips), -32768, 32767));
}
} // namespace

LayoutEditor::LayoutEditor(const Services& ctx, LockScreen& main)
    : QObject(&main), m_services(ctx), m_main(&main) {
    setObjectName(QStringLiteral("LayoutEditor"));
    watch(&main);
    for (QObject* child : main.children())
        watch(child);
}

void LayoutEditor::watch(QObject* control) {
    if (control && control->isWidgetType())
        control->installEventFilter(this);
}

int LayoutEditor::buttonIndex(const QObject* control) const {
    if (!m_main || !control)
        return 0;
    const int i = static_cast<int>(
        m_main->buttons().indexOf(const_cast<QPushButton*>(qobject_cast<const QPushButton*>(control))));
    // Only buttons with a record: the default admin button shown for an empty list has none.
    if (i < 1 || !m_services.buttons->contains(i - 1))
        return 0;
    return i;
}

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_main)
        return false;
    // Controls made while the screen is up (the buttons after a deletion) are watched as they come.
    if (watched == m_main && event->type() == QEvent::ChildAdded)
        watch(static_cast<QChildEvent*>(event)->child());
    if (m_ended || m_main->isUnloading())
        return false;
    // Windows of their own (the button editor, message boxes) keep their mouse.
    if (watched != m_main.data() && static_cast<QWidget*>(watched)->isWindow())
        return false;

    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto* me = static_cast<QMouseEvent*>(event);
    const int index = buttonIndex(watched);
    const bool onButton =
        qobject_cast<QPushButton*>(watched) && m_main->buttons().contains(static_cast<QPushButton*>(watched));

    if (type == QEvent::MouseMove) {
        m_main->idleWatcher()->reset();
        if (!onButton)
            return false;
        const QPoint p = me->position().toPoint();
        // Only the left button, alone, moves a button; a move of (0, 0) leaves it.
        if (index > 0 && me->buttons() == Qt::LeftButton && (p.x() != 0 || p.y() != 0))
            moveButton(index, pixelsToTwips(p.x()), pixelsToTwips(p.y()));
        return true;
    }

    if (onButton) {
        // A click on a button runs nothing in layout mode; a right click opens its editor.
        if (type == QEvent::MouseButtonPress && me->button() == Qt::RightButton && index > 0)
            editButton(index);
        return true;
    }
    if (type != QEvent::MouseButtonPress || me->button() != Qt::RightButton)
        return false;
    if (watched == m_main.data() || watched == m_main->titleLabel() ||
        watched == m_main->backgroundPicture()) {
        endLayout();
        return true;
    }
    // Any other label (the "Unlock" label, the clock) ignores the right click.
    return qobject_cast<QLabel*>(watched) != nullptr;
}

void LayoutEditor::moveButton(int index, int dxTwips, int dyTwips) {
    if (!m_main || index < 1 || !m_services.buttons->contains(index - 1))
        return;
    ButtonRecord rec = m_services.buttons->at(index - 1);
    const double screenW = m_main->widthTwips();
    const double screenH = m_main->heightTwips();
    double left = static_cast<double>(rec.Left) + dxTwips;
    double top = static_cast<double>(rec.Top) + dyTwips;
    if (left < 0)
        left = 0;
    else if (left + rec.Width > screenW)
        left = screenW - rec.Width;
    if (top < 0)
        top = 0;
    else if (top + rec.Height > screenH - kBottomMargin)
        top = screenH - rec.Height - kBottomMargin;
    rec.Left = toField(left);
    rec.Top = toField(top);
    m_services.buttons->replace(index - 1, rec);
    if (index < m_main->buttons().size())
        m_main->buttons()[index]->move(m_main->lockButtons().placed(rec.Left, rec.Top, 0, 0).topLeft());
    m_main->idleWatcher()->reset();
}

void LayoutEditor::editButton(int index) {
    if (!m_main)
        return;
    eventLog(m_services).record(EventCode::ButtonEdited, m_main->buttons()[index]->text());
    int outcome = ButtonEditor::Cancelled;
    {
        ButtonEditor editor(m_services, index, m_main);
        outcome = editor.exec();
    }
    if (!m_main)
        return;
    switch (outcome) {
    case ButtonEditor::Applied:
        applyRecords();
        break;
    case ButtonEditor::Deleted:
        rebuildButtons();
        break;
    case ButtonEditor::LayoutEnded:
        // The editor saved the list.
        m_ended = true;
        emit ended();
        break;
    default:
        break;
    }
}

void LayoutEditor::applyRecords() {
    const int count =
        std::min<int>(m_services.buttons->count(), static_cast<int>(m_main->buttons().size()) - 1);
    for (int i = 1; i <= count; ++i) {
        const ButtonRecord& rec = m_services.buttons->at(i - 1);
        QPushButton* b = m_main->buttons()[i];
        b->setText(rec.Caption);
        b->setToolTip(plainToolTip(rec.Caption));
        b->setGeometry(m_main->lockButtons().placed(rec.Left, rec.Top, rec.Width, rec.Height));
    }
}

void LayoutEditor::rebuildButtons() {
    // Element 0 stays; every button made at run time goes, and the list is made again from the file the
    // deletion has just written, which holds the compacted table.
    QList<QPushButton*>& buttons = m_main->buttons();
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        buttons[i]->hide();
        buttons[i]->deleteLater();
    }
    buttons.resize(1);
    m_main->createButtons();
}

void LayoutEditor::endLayout() {
    saveButtonList(m_services, m_main);
    m_ended = true;
    emit ended();
}

} // namespace wh
