#include "lock/LockSession.h"

#include "config/AppContext.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>

#include <QWidget>
#include <QWindow>

namespace wh {

void lockShell(AppContext& ctx, QWidget* cover) {
    if (!ctx.platform || !cover)
        return;
    cover->winId(); // make sure the native window exists
    ctx.platform->lockShell(cover->windowHandle());
}

void unlockShell(AppContext& ctx) {
    if (ctx.platform)
        ctx.platform->unlockShell();
}

QRect lockScreenGeometry() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->virtualGeometry() : QRect(0, 0, 640, 480);
}

} // namespace wh
