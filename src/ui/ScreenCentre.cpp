/*
 * Attaches an event filter to a window that moves its frame to the centre of a screen each time it
 * is shown or resized. The screen is the owner window's screen, or the primary screen when there
 * is no parent. The filter is a child of the window, so it is deleted with the window.
 * keepCentredOnScreen is the only way to create one.
 */
#include "ui/ScreenCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace wh {

namespace {
class Centring final : public QObject {
  public:
    explicit Centring(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
            if (auto* w = qobject_cast<QWidget*>(watched))
                centre(w);
        }
        // Returning false lets the show or resize reach the window as usual.
        return false;
    }

  private:
    static void centre(QWidget* w) {
        const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // move() places the frame, so the frame is what is centred.
        const QRect area = screen->geometry();
        const QSize size = w->frameGeometry().size();
        // Example: on a 1920x1080 screen at 0,0, a 400x200 frame moves to 760,440.
        w->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
};
} // namespace

void keepCentredOnScreen(QWidget* window) {
    new Centring(window);
}

} // namespace wh
