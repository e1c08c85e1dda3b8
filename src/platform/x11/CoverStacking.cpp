#include "platform/x11/CoverStacking.h"

#include "config/LogCategories.h"
#include "platform/GuardLink.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QSocketNotifier>

#include <algorithm>
#include <vector>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace wh {

namespace {

Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

std::vector<Window> childrenOf(Display* d, Window w, Window* parent = nullptr) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (!XQueryTree(d, w, &root, &up, &children, &count))
        return out;
    out.assign(children, children + count);
    if (children)
        XFree(children);
    if (parent)
        *parent = up;
    return out;
}

bool isManaged(Display* d, Window w) {
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(d, w, wmState, 0, 1, False, AnyPropertyType, &type, &format, &items,
                                        &after, &data) == Success &&
                     type != None;
    if (data)
        XFree(data);
    return has;
}

// The child of the root window that holds w: w itself, or the window manager's frame around it. Zero for a
// window embedded in another client's (the tray icon in a panel): that one is not the shell's to show.
Window topLevelOf(Display* d, Window w) {
    const Window root = DefaultRootWindow(d);
    Window parent = 0;
    childrenOf(d, w, &parent);
    if (parent == root)
        return w;
    if (!isManaged(d, w))
        return 0;
    Window at = w;
    while (parent && parent != root) {
        at = parent;
        childrenOf(d, at, &parent);
    }
    return parent == root ? at : 0;
}

// A window that shows on screen: mapped, not input-only, and at least partly on the screen (a window
// manager keeps a mapped window of its own off screen as its reference at the top of its stack). The
// screen's size is the root window's now, not the one Xlib noted when the connection opened.
bool isShown(Display* d, Window w, QSize screen) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.c_class != InputOutput)
        return false;
    const int extra = 2 * a.border_width;
    return a.x + a.width + extra > 0 && a.y + a.height + extra > 0 && a.x < screen.width() &&
           a.y < screen.height();
}

QSize rootSize(Display* d) {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &width, &height, &border, &depth))
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

CoverStacking::CoverStacking(QObject* parent) : QObject(parent) {
    m_periodic.setInterval(1000);
    connect(&m_periodic, &QTimer::timeout, this, [this] { enforce(true); });
    m_soon.setSingleShot(true);
    m_soon.setInterval(5);
    connect(&m_soon, &QTimer::timeout, this, [this] { enforce(false); });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::focusWindowChanged, this,
                [this] { QTimer::singleShot(0, this, &CoverStacking::keepFocus); });
}

void CoverStacking::keepFocus() {
    if (!m_cover || m_runs > 0 || QGuiApplication::focusWindow())
        return;
    QWindow* modal = QGuiApplication::modalWindow();
    (modal && modal->isVisible() ? modal : m_cover.data())->requestActivate();
}

CoverStacking::~CoverStacking() {
    stop();
}

void CoverStacking::start(QWindow* cover) {
    m_cover = cover;
    if (!m_display) {
        Display* d = XOpenDisplay(nullptr);
        if (!d) {
            qCWarning(lcLock) << "cannot watch the window stack: no connection to the X server";
        } else {
            m_display = d;
            // Substructure: the top-level windows coming, going and restacking; structure: the root
            // window's own size.
            XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask | StructureNotifyMask);
            m_root = rootSize(d);
            m_notifier = new QSocketNotifier(ConnectionNumber(d), QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &CoverStacking::onEvents);
        }
    }
    m_periodic.start();
    fitToRoot();
    enforce(false);
}

void CoverStacking::fitToRoot() {
    if (!m_cover || !m_root.isValid() || m_root.isEmpty())
        return;
    const QRect whole(QPoint(0, 0), m_root);
    if (m_cover->geometry() == whole)
        return;
    qCDebug(lcLock) << "the screen is" << m_root << "- the lock screen follows";
    m_cover->setGeometry(whole);
}

void CoverStacking::stop() {
    m_periodic.stop();
    m_soon.stop();
    m_cover = nullptr;
    delete m_notifier;
    m_notifier = nullptr;
    if (m_display)
        XCloseDisplay(dpy(m_display));
    m_display = nullptr;
}

void CoverStacking::beginRun() {
    if (m_runs++ == 0)
        m_before = topLevels();
}

void CoverStacking::endRun() {
    if (m_runs > 0 && --m_runs == 0)
        m_before.clear();
    enforce(false);
}

QSet<unsigned long> CoverStacking::topLevels() const {
    QSet<unsigned long> out;
    if (!m_display)
        return out;
    for (Window w : childrenOf(dpy(m_display), DefaultRootWindow(dpy(m_display))))
        out.insert(w);
    return out;
}

QSet<unsigned long> CoverStacking::ownWindows() const {
    QSet<unsigned long> out;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w == m_cover || !w->isVisible() || !w->handle())
            continue;
        if (const Window top = topLevelOf(dpy(m_display), static_cast<Window>(w->winId())))
            out.insert(top);
    }
    return out;
}

void CoverStacking::onEvents() {
    Display* d = dpy(m_display);
    bool changed = false;
    bool resized = false;
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        changed = true;
        if (e.type == ConfigureNotify && e.xconfigure.window == DefaultRootWindow(d)) {
            m_root = QSize(e.xconfigure.width, e.xconfigure.height);
            resized = true;
        }
    }
    // A larger screen shows what lies beyond the cover's old edge: it grows at once.
    if (resized)
        fitToRoot();
    if (changed && m_cover && !m_soon.isActive())
        m_soon.start();
}

void CoverStacking::enforce(bool periodic) {
    if (!m_display || !m_cover || !m_cover->handle())
        return;
    keepFocus();
    fitToRoot();
    Display* d = dpy(m_display);
    const auto cover = static_cast<Window>(m_cover->winId());
    bool hidden = false;
    if (!isShown(d, cover, m_root)) {
        // Someone unmapped it (only an override-redirect window's own client should).
        XMapRaised(d, cover);
        XSync(d, False);
        hidden = true;
    }
    const QSet<unsigned long> ours = ownWindows();
    // The guard's cover belongs directly beneath the lock screen and counts as neither above nor beneath it.
    const auto guard = static_cast<Window>(guardlink::coverWindow());
    std::vector<Window> stack = childrenOf(d, DefaultRootWindow(d)); // bottom to top
    const auto guardIt = guard ? std::find(stack.begin(), stack.end(), guard) : stack.end();
    const bool guardBeneath = guardIt != stack.end() && guardIt + 1 != stack.end() && *(guardIt + 1) == cover;
    const bool hasGuard = guardIt != stack.end();
    if (hasGuard)
        stack.erase(guardIt);
    qsizetype coverAt = -1;
    qsizetype otherAt = -1;
    for (qsizetype i = static_cast<qsizetype>(stack.size()) - 1; i >= 0; --i) {
        const Window w = stack[static_cast<size_t>(i)];
        if (w == cover) {
            coverAt = i;
            continue;
        }
        if (otherAt >= 0 || ours.contains(w) || (m_runs > 0 && !m_before.contains(w)))
            continue;
        if (isShown(d, w, m_root))
            otherAt = i;
    }
    if (coverAt < 0)
        return;
    XWindowChanges changes{};
    bool moved = true;
    if (otherAt >= 0 && coverAt != otherAt + 1) {
        // Directly above the highest window that must stay beneath it.
        hidden = hidden || coverAt < otherAt;
        changes.sibling = stack[static_cast<size_t>(otherAt)];
        changes.stack_mode = Above;
        XConfigureWindow(d, cover, CWSibling | CWStackMode, &changes);
    } else if (otherAt < 0 && coverAt != 0) {
        changes.stack_mode = Below;
        XConfigureWindow(d, cover, CWStackMode, &changes);
    } else {
        moved = false;
    }
    if (hasGuard && (moved || !guardBeneath)) {
        changes.sibling = cover;
        changes.stack_mode = Below;
        XConfigureWindow(d, guard, CWSibling | CWStackMode, &changes);
    } else if (!moved && !hidden) {
        return;
    }
    XFlush(d);
    if (hidden)
        qCWarning(lcLock) << (periodic ? "periodic check:" : "window stack changed:")
                          << "the lock screen was hidden by another window or unmapped; it is back on top";
    else
        qCDebug(lcLock) << "lock screen restacked beneath the windows shown over it";
}

} // namespace wh
