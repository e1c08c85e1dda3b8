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

// A window's title: _NET_WM_NAME (UTF-8), else WM_NAME; "" when it has neither.
QString windowName(::Display* d, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    QString name;
    if (XGetWindowProperty(d, w, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 8)
        name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
    if (data)
        XFree(data);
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
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom names = XInternAtom(d, "_XKB_RULES_NAMES", True);
    QString options;
    if (names != None &&
        XGetWindowProperty(d, DefaultRootWindow(d), names, 0, 1024, False, XA_STRING, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 8) {
        // Five NUL-separated fields: rules, model, layout, variant, options.
        const QList<QByteArray> fields =
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count)).split('\0');
        if (fields.size() >= 5)
            options = QString::fromLatin1(fields.at(4));
    }
    if (data)
        XFree(data);
    return options;
}

} // namespace wh
