/*
 * A key filter, made a child of the button and installed on it, turns an unmodified Enter or
 * Return into a click of that button, and it is deleted together with the button.
 */
#include "ui/EnterKey.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace wh {

namespace {
class EnterPresses final : public QObject {
  public:
    explicit EnterPresses(QAbstractButton* button) : QObject(button) { button->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries the keypad modifier, so that one is masked out; any other modifier
        // lets the key pass unhandled.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        // Returning true stops the key press here, so the window never sees it.
        return true;
    }
};
} // namespace

void enterPressesWhenFocused(QAbstractButton* button) {
    new EnterPresses(button);
}

} // namespace wh
