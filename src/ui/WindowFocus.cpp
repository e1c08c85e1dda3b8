/*
 * Adds an event filter, owned by the window, that activates the window again when Qt reports it
 * unblocked after a modal dialog closes, but only while it is still visible.
 */
#include "ui/WindowFocus.h"

#include <QEvent>
#include <QWidget>

namespace wh {

namespace {
class FocusKeeper final : public QObject {
  public:
    explicit FocusKeeper(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::WindowUnblocked && m_window->isVisible())
            m_window->activateWindow();
        return false;
    }

  private:
    QWidget* m_window;
};
} // namespace

void keepFocusAfterDialogs(QWidget* window) {
    // A null window gets no keeper, since nothing could own it.
    if (window)
        new FocusKeeper(window);
}

} // namespace wh
