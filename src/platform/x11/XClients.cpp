/*
 * Asks the X server, through the X-Resource extension on the program's own display connection, for
 * the process IDs of every connected client; an empty list means no display, no extension or a
 * failed query.
 */
#include "platform/x11/XClients.h"

#include <QGuiApplication>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace wh::xclients {

std::vector<pid_t> clientPids() {
    std::vector<pid_t> out;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    ::Display* d = x11 ? x11->display() : nullptr;
    int event = 0;
    int error = 0;
    if (!d || !XResQueryExtension(d, &event, &error))
        return out;
    // Client 0 with the PID mask: every client.
    XResClientIdSpec all{0, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(d, 1, &all, &count, &ids) != Success)
        return out;
    for (long i = 0; i < count; ++i) {
        const pid_t pid = XResGetClientPid(&ids[i]);
        // The server cannot name a PID for some clients, such as remote ones; those are skipped.
        if (pid > 0)
            out.push_back(pid);
    }
    // The reply is freed only on success, since ids is filled only then.
    XResClientIdsDestroy(count, ids);
    return out;
}

} // namespace wh::xclients
