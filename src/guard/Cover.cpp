/*
 * Owns the guard's single X connection and its full-screen cover window. open() connects, then
 * creates and maps the window with a blank cursor, a GC and a font. The caller then waits on
 * connectionFd() and calls processEvents(), which follows root resizes and redraws on exposure.
 * tryGrab() is called again and again until both grabs hold, and it tracks each grab separately so
 * a held one is not asked for again; releaseGrabs() hands both back. m_picture and m_notice decide
 * what draw() paints.
 */
#include "guard/Cover.h"

#include "guard/Processes.h"
#include "startup/StartupPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>

namespace wh::guard {

namespace {

// Installed for the whole connection, so a failing request is written to stderr instead of ending
// the process as Xlib's default handler does.
int onXError(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "wardenhouse-guard: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

// Turns an XGrabKeyboard or XGrabPointer status into words for the log line.
const char* grabStatusName(int status) {
    switch (status) {
    case AlreadyGrabbed:
        return "held by another client";
    case GrabFrozen:
        return "frozen by another client";
    case GrabNotViewable:
        return "the cover is not viewable";
    case GrabInvalidTime:
        return "invalid time";
    default:
        return "refused";
    }
}

} // namespace

bool Cover::open() {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) {
        // DISPLAY is checked first because passing a null pointer to %s is undefined.
        std::fprintf(stderr, "wardenhouse-guard: cannot open the X display '%s'\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return false;
    }
    XSetErrorHandler(onXError);
    // The shell and its programs must not inherit the connection.
    fcntl(ConnectionNumber(m_display), F_SETFD, FD_CLOEXEC);
    const int screen = DefaultScreen(m_display);
    const Window root = RootWindow(m_display, screen);
    m_width = DisplayWidth(m_display, screen);
    m_height = DisplayHeight(m_display, screen);
    // The root window follows the screen's size (RandR): the cover follows the root.
    XSelectInput(m_display, root, StructureNotifyMask);

    XSetWindowAttributes attrs{};
    // Override-redirect keeps a window manager from framing, moving or restacking the cover.
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(m_display, screen);
    attrs.event_mask = ExposureMask;
    // A blank pointer over the cover.
    char none[1] = {0};
    const Pixmap blank = XCreateBitmapFromData(m_display, root, none, 1, 1);
    XColor black{};
    m_cursor = XCreatePixmapCursor(m_display, blank, blank, &black, &black, 0, 0);
    XFreePixmap(m_display, blank);
    attrs.cursor = m_cursor;
    m_window = XCreateWindow(m_display, root, 0, 0, static_cast<unsigned>(m_width),
                             static_cast<unsigned>(m_height), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel | CWEventMask | CWCursor, &attrs);
    XStoreName(m_display, m_window, "Wardenhouse 2001 - Guard");
    XGCValues values{};
    values.foreground = WhitePixel(m_display, screen);
    values.background = BlackPixel(m_display, screen);
    m_gc = XCreateGC(m_display, m_window, GCForeground | GCBackground, &values);
    // A large Helvetica is tried first, then the core "fixed" font; with neither, draw() estimates
    // the text width itself.
    XFontStruct* font = XLoadQueryFont(m_display, "-*-helvetica-bold-r-normal--24-*-*-*-*-*-iso8859-1");
    if (!font)
        font = XLoadQueryFont(m_display, "fixed");
    if (font)
        XSetFont(m_display, static_cast<GC>(m_gc), font->fid);
    m_font = font;
    XMapRaised(m_display, m_window);
    // The map request has been processed by the server before open() reports success, so a grab
    // that follows finds the window mapped.
    XSync(m_display, False);
    return true;
}

// The font and GC are freed here; closing the connection removes the window and cursor on the
// server.
Cover::~Cover() {
    if (!m_display)
        return;
    if (m_font)
        XFreeFont(m_display, static_cast<XFontStruct*>(m_font));
    if (m_gc)
        XFreeGC(m_display, static_cast<GC>(m_gc));
    XCloseDisplay(m_display);
}

int Cover::connectionFd() const {
    return ConnectionNumber(m_display);
}

void Cover::processEvents() {
    // Drains only what is already queued, so the call never waits; the caller waits on
    // connectionFd() between calls.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // Root ConfigureNotify events arrive because open() selected StructureNotifyMask. The
        // picture was laid out for the old size, so it is dropped.
        if (event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(m_display)) {
            m_width = event.xconfigure.width;
            m_height = event.xconfigure.height;
            XResizeWindow(m_display, m_window, static_cast<unsigned>(m_width),
                          static_cast<unsigned>(m_height));
            dropPicture();
        } else if (event.type == Expose && event.xexpose.count == 0) {
            draw();
        }
    }
}

void Cover::raise() {
    // Over a shell that is gone the cover is plain black: buttons that answer nothing would mislead.
    dropPicture();
    XRaiseWindow(m_display, m_window);
    XFlush(m_display);
}

bool Cover::tryGrab() {
    int keyboard = GrabSuccess;
    int pointer = GrabSuccess;
    // Each grab is tried only while it is not held, so a keyboard grab already won is kept while
    // the pointer is retried. With the keyboard held and the pointer AlreadyGrabbed, the log reads
    // "keyboard held, pointer held by another client".
    if (!m_keyboard) {
        keyboard = XGrabKeyboard(m_display, m_window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        m_keyboard = keyboard == GrabSuccess;
    }
    if (!m_pointer) {
        pointer =
            XGrabPointer(m_display, m_window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, m_window, None, CurrentTime);
        m_pointer = pointer == GrabSuccess;
    }
    if (grabbed()) {
        if (m_failures > 0)
            std::fprintf(stderr, "wardenhouse-guard: keyboard and pointer grabbed after %d failed attempts\n",
                         m_failures);
        m_failures = 0;
        return true;
    }
    ++m_failures;
    // Every failure is counted but written at most once a second of monotonic time; m_lastReport
    // starting at -10 lets the first failure be written at once.
    const double now = monotonicNow();
    if (now - m_lastReport >= 1.0) {
        m_lastReport = now;
        std::fprintf(stderr,
                     "wardenhouse-guard: grab failed (attempt %d): keyboard %s, pointer %s; retrying\n",
                     m_failures, m_keyboard ? "held" : grabStatusName(keyboard),
                     m_pointer ? "held" : grabStatusName(pointer));
    }
    return false;
}

void Cover::releaseGrabs() {
    if (m_keyboard)
        XUngrabKeyboard(m_display, CurrentTime);
    if (m_pointer)
        XUngrabPointer(m_display, CurrentTime);
    // Both flags are cleared even for a grab that was not held. XSync makes the server process the
    // ungrabs before the shell tries its own grabs.
    m_keyboard = m_pointer = false;
    XSync(m_display, False);
}

void Cover::showStartupPicture() {
    // m_picture keeps showPicture's answer, which tells dropPicture whether there is a picture to
    // paint over.
    m_picture = startup::showPicture(m_display, m_window, m_width, m_height, startup::pictureFile());
}

void Cover::dropPicture() {
    if (!m_picture)
        return;
    m_picture = false;
    // The background goes back to black so that the XClearWindow in draw() paints black over the
    // picture.
    XSetWindowBackground(m_display, m_window, BlackPixel(m_display, DefaultScreen(m_display)));
    draw();
}

void Cover::setNotice(const std::string& text) {
    // An unchanged notice causes no redraw.
    if (text == m_notice)
        return;
    m_notice = text;
    draw();
}

void Cover::draw() {
    XClearWindow(m_display, m_window);
    if (!m_notice.empty()) {
        auto* font = static_cast<XFontStruct*>(m_font);
        const int length = static_cast<int>(m_notice.size());
        // Centred with the font's measured width, or six pixels a character without a font; the
        // baseline sits at half the screen height.
        const int width = font ? XTextWidth(font, m_notice.c_str(), length) : length * 6;
        XDrawString(m_display, m_window, static_cast<GC>(m_gc), (m_width - width) / 2, m_height / 2,
                    m_notice.c_str(), length);
    }
    XFlush(m_display);
}

} // namespace wh::guard
