/*
 * Keeps the lock's window stack and tells the platform which window gets the grab. lock() hands
 * the cover's native window to the platform, then lines the grab up with the stack. pushWindow and
 * popWindow change the stack and then call followTop. followTop drops destroyed windows and passes
 * the topmost live one, or null, to the platform.
 */
#include "lock/LockSession.h"

#include "config/LogCategories.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace wh {

LockSession::LockSession(Platform* platform, QObject* parent) : QObject(parent), m_platform(platform) {}

void LockSession::lock(QWidget* cover) {
    if (!m_platform || !cover)
        return;
    cover->winId(); // make sure the native window exists
    m_locked = true;
    qCDebug(lcLock) << "locked";
    m_platform->lockShell(cover->windowHandle());
    followTop();
}

void LockSession::unlock() {
    m_locked = false;
    if (m_platform)
        m_platform->unlockShell();
}

void LockSession::pushWindow(QWidget* window) {
    if (!window)
        return;
    // Removing it first means a window pushed twice sits in the stack once, on top, with a single
    // destroyed connection.
    popWindow(window);
    m_stack.append(window);
    // A destroyed window turns null in its QPointer, and followTop then removes it and moves the
    // grab to the next one down.
    connect(window, &QObject::destroyed, this, &LockSession::followTop);
    followTop();
}

void LockSession::popWindow(QWidget* window) {
    if (!window)
        return;
    disconnect(window, &QObject::destroyed, this, &LockSession::followTop);
    m_stack.removeAll(window);
    followTop();
}

QWidget* LockSession::topWindow() const {
    // Walks from the last pushed window and skips entries already nulled by destruction.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

void LockSession::followTop() {
    m_stack.removeAll(nullptr);
    if (!m_platform)
        return;
    QWidget* top = topWindow();
    if (top)
        top->winId(); // its native window exists before the grab moves to it
    m_platform->setGrabWindow(top ? top->windowHandle() : nullptr);
}

QRect lockScreenGeometry() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen, a 640 by 480 area at the origin is used.
    return s ? s->virtualGeometry() : QRect(0, 0, 640, 480);
}

} // namespace wh
