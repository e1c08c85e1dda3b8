/*
 * Makes, moves and drops the lock's keyboard and pointer grabs on the toolkit's own X connection,
 * which it gets from Qt's X11 native interface. Each function does nothing, reports nothing held
 * or reports not viewable when the application has no X11 display. grab() asks for both grabs and
 * reports each outcome on its own, release() drops both, and viewable() tells whether a grab on
 * the window can succeed at all.
 */
#include "platform/x11/XGrab.h"

#include <QGuiApplication>
#include <QWindow>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace wh::xgrab {

namespace {

::Display* display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

Held grab(QWindow* window) {
    Held held;
    ::Display* d = display();
    if (!d || !window)
        return held;
    const auto w = static_cast<::Window>(window->winId());
    // The replies come back in order after every request the toolkit queued before (a map among them).
    const int keyboard = XGrabKeyboard(d, w, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    // The grab window gets presses, releases, motion and crossing events; the two None arguments
    // leave the pointer unconfined and the cursor unchanged.
    const int pointer = XGrabPointer(d, w, True,
                                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                         EnterWindowMask | LeaveWindowMask,
                                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    held.keyboard = keyboard == GrabSuccess;
    held.pointer = pointer == GrabSuccess;
    // Other failures, such as GrabNotViewable or GrabFrozen, leave byOther false. This lets the
    // caller tell a window that is not ready yet from a grab held by another client.
    held.byOther = keyboard == AlreadyGrabbed || pointer == AlreadyGrabbed;
    return held;
}

void release() {
    ::Display* d = display();
    if (!d)
        return;
    XUngrabKeyboard(d, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    // The ungrab requests wait for no reply, so without the flush they would stay in Xlib's queue
    // until the toolkit next flushes.
    XFlush(d);
}

bool viewable(QWindow* window) {
    ::Display* d = display();
    if (!d || !window)
        return false;
    XWindowAttributes attrs{};
    // XGetWindowAttributes returns 0 when it fails. IsViewable is reported only when the window
    // and all its ancestors are mapped.
    return XGetWindowAttributes(d, static_cast<::Window>(window->winId()), &attrs) != 0 &&
           attrs.map_state == IsViewable;
}

} // namespace wh::xgrab
