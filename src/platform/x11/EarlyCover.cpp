#include "platform/x11/EarlyCover.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wh {

std::unique_ptr<EarlyCover> EarlyCover::start() {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return nullptr;
    std::unique_ptr<EarlyCover> cover(new EarlyCover);
    cover->m_display = d;
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(d, screen);
    attrs.event_mask = 0;
    // The root window spans every monitor.
    cover->m_window =
        XCreateWindow(d, root, 0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attrs);
    XStoreName(d, cover->m_window, "Wardenhouse 2001 - Starting");
    XMapRaised(d, cover->m_window);
    // The window is viewable once the server has handled the map (no window manager redirects an
    // override-redirect window).
    cover->m_keyboard =
        XGrabKeyboard(d, cover->m_window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    cover->m_pointer =
        XGrabPointer(d, cover->m_window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, cover->m_window, None, CurrentTime) == GrabSuccess;
    XFlush(d);
    return cover;
}

void EarlyCover::releaseGrabs() {
    if (!m_display)
        return;
    if (m_keyboard)
        XUngrabKeyboard(m_display, CurrentTime);
    if (m_pointer)
        XUngrabPointer(m_display, CurrentTime);
    m_keyboard = m_pointer = false;
    XSync(m_display, False);
}

EarlyCover::~EarlyCover() {
    if (!m_display)
        return;
    releaseGrabs();
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

} // namespace wh
