#include "platform/x11/EarlyCover.h"

#include "platform/GuardLink.h"
#include "startup/StartupPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <thread>

namespace wh {

std::unique_ptr<EarlyCover> EarlyCover::start() {
    // Before anything else: the guard's channel must not reach a program started later.
    guardlink::take();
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
    // The lock screen as it was last built, until the toolkit has built it again. Under the guard, whose
    // cover holds the grabs and shows the same picture, it is up before the window maps; alone, only once
    // the grabs are held, as the file it comes from is the user's.
    const bool guarded = guardlink::present();
    const auto showPicture = [&] {
        startup::showPicture(d, cover->m_window, DisplayWidth(d, screen), DisplayHeight(d, screen),
                             startup::pictureFile());
    };
    if (guarded)
        showPicture();
    XMapRaised(d, cover->m_window);
    // The window is viewable once the server has handled the map (no window manager redirects an
    // override-redirect window).
    XSync(d, False);
    // Under the guard, whose cover holds the grabs until this one is up: it lets go when told, and the grabs
    // are taken over within a few milliseconds.
    if (guarded)
        guardlink::say("ready");
    // The guard lets go as soon as it reads "ready": the grabs are asked for again at once, so that the time
    // nobody holds them is about one round trip to the server.
    const auto asked = std::chrono::steady_clock::now();
    // Alone, another client may hold a grab for a moment (a key binding's passive grab going off): the grabs
    // are retried for a short while too before the lock screen's own retries take over.
    const auto deadline =
        asked + (guarded ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(200));
    for (;;) {
        if (!cover->m_keyboard)
            cover->m_keyboard = XGrabKeyboard(d, cover->m_window, False, GrabModeAsync, GrabModeAsync,
                                              CurrentTime) == GrabSuccess;
        if (!cover->m_pointer)
            cover->m_pointer =
                XGrabPointer(d, cover->m_window, False,
                             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                             GrabModeAsync, cover->m_window, None, CurrentTime) == GrabSuccess;
        if (cover->grabbed() || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (guarded)
        cover->m_takeover =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - asked)
                .count();
    else
        showPicture();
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
