#include "platform/x11/XAccess.h"

#include <QByteArray>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace wh {

bool xServerAdmitsUser(const QString& user) {
    // A short connection of its own, asked once before each program starts.
    ::Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    int count = 0;
    Bool enabled = True;
    XHostAddress* hosts = XListHosts(d, &count, &enabled);
    bool admitted = !enabled;
    const QByteArray name = user.toLocal8Bit();
    for (int i = 0; hosts && i < count && !admitted; ++i) {
        if (hosts[i].family != FamilyServerInterpreted || !hosts[i].address)
            continue;
        const auto* si = reinterpret_cast<const XServerInterpretedAddress*>(hosts[i].address);
        admitted = QByteArray(si->type, si->typelength) == "localuser" &&
                   QByteArray(si->value, si->valuelength) == name;
    }
    if (hosts)
        XFree(hosts);
    XCloseDisplay(d);
    return admitted;
}

} // namespace wh
