#pragma once
// LockSession: the one owner of the lock while it is up: the cover (the lock screen's window over every
// screen), the keyboard and pointer grab, and the stack of windows shown above the lock. The grab stays on
// the cover, which is mapped the whole locked time, so no window coming or going above it releases it; the
// topmost window of the stack (or a modal prompt shown over it) has the focus, and with it the keys.
// Every prompt, message box and window shown while the lock is up goes on that stack.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace wh {

class Platform;

class LockSession final : public QObject {
    Q_OBJECT
  public:
    explicit LockSession(Platform* platform, QObject* parent = nullptr);

    // Covers every screen with the given window, keeps it on top and grabs the keyboard and the pointer
    // (retried until the grabs hold), so that no key combination reaches the window manager.
    void lock(QWidget* cover);
    // Releases the grabs and the always-on-top state. Safe to call when nothing is locked.
    void unlock();
    bool isLocked() const { return m_locked; }

    // The windows shown above the lock, the last one on top; the focus follows it. A window that goes
    // away leaves the stack by itself.
    void pushWindow(QWidget* window);
    void popWindow(QWidget* window);
    QWidget* topWindow() const;

  private:
    void followTop();

    Platform* m_platform;
    QList<QPointer<QWidget>> m_stack;
    bool m_locked = false;
};

// A window on top of the lock for as long as this token lives. Without a session (the windows of the admin
// screen, shown with no lock up) it does nothing.
class WindowOnTop {
  public:
    WindowOnTop(LockSession* session, QWidget* window) : m_session(session), m_window(window) {
        if (m_session)
            m_session->pushWindow(window);
    }
    ~WindowOnTop() {
        if (m_session)
            m_session->popWindow(m_window);
    }
    WindowOnTop(const WindowOnTop&) = delete;
    WindowOnTop& operator=(const WindowOnTop&) = delete;
    WindowOnTop(WindowOnTop&&) = delete;
    WindowOnTop& operator=(WindowOnTop&&) = delete;

  private:
    QPointer<LockSession> m_session;
    QPointer<QWidget> m_window;
};

// The area the lock screen covers, in pixels: every screen together.
QRect lockScreenGeometry();

} // namespace wh
