#include "platform/x11/XDisplayProbe.h"

#include <QByteArray>
#include <QList>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wh {

namespace {

::Display* dpy(void* d) {
    return static_cast<::Display*>(d);
}

// The bytes of an 8-bit property of the window, at most `length` 32-bit units of them; empty when the window
// has no such property of that type (or the atom does not exist).
QByteArray windowProperty(::Display* d, Window w, Atom property, Atom type, long length) {
    if (property == None)
        return {};
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    if (XGetWindowProperty(d, w, property, 0, length, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
    if (data)
        XFree(data);
    return bytes;
}

// A window's title: _NET_WM_NAME (UTF-8), else WM_NAME; "" when it has neither.
QString windowName(::Display* d, Window w) {
    QString name = QString::fromUtf8(windowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False),
                                                    XInternAtom(d, "UTF8_STRING", False), 256));
    if (name.isEmpty()) {
        char* plain = nullptr;
        if (XFetchName(d, w, &plain) && plain) {
            name = QString::fromLocal8Bit(plain);
            XFree(plain);
        }
    }
    return name;
}

} // namespace

std::unique_ptr<XDisplayProbe> XDisplayProbe::open(QString* error) {
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("no display");
        return nullptr;
    }
    ::Display* d = XOpenDisplay(name.constData());
    if (!d) {
        if (error)
            *error = QStringLiteral("cannot open the display %1").arg(QString::fromLocal8Bit(name));
        return nullptr;
    }
    return std::unique_ptr<XDisplayProbe>(new XDisplayProbe(d));
}

XDisplayProbe::~XDisplayProbe() {
    XCloseDisplay(dpy(m_display));
}

QString XDisplayProbe::displayName() const {
    return QString::fromLocal8Bit(DisplayString(dpy(m_display)));
}

std::optional<QString> XDisplayProbe::compositor() const {
    ::Display* d = dpy(m_display);
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(d));
    const Window owner = XGetSelectionOwner(d, XInternAtom(d, selection.constData(), False));
    if (owner == None)
        return std::nullopt;
    const QString name = windowName(d, owner);
    const QString window = QStringLiteral("window 0x%1").arg(static_cast<qulonglong>(owner), 0, 16);
    return name.isEmpty() ? window : name + QStringLiteral(", ") + window;
}

QString XDisplayProbe::xkbOptions() const {
    ::Display* d = dpy(m_display);
    // Five NUL-separated fields: rules, model, layout, variant, options.
    const QList<QByteArray> fields =
        windowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_XKB_RULES_NAMES", True), XA_STRING, 1024)
            .split('\0');
    return fields.size() >= 5 ? QString::fromLatin1(fields.at(4)) : QString();
}

} // namespace wh
