#include "platform/x11/XFocus.h"

#include <QGuiApplication>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace wh {

void focusFollowsPointer() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return;
    XSetInputFocus(x11->display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(x11->display());
}

} // namespace wh
