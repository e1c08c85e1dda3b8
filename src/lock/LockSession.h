#pragma once
// The lockdown of the whole display while the lock screen is up, and its release.

#include <QRect>

class QWidget;

namespace wh {

struct AppContext;

// Covers every screen with the given window, keeps it on top and grabs the keyboard and the pointer
// (retried until the grabs hold), so that no key combination reaches the window manager.
void lockShell(AppContext& ctx, QWidget* cover);
// Releases the grabs and the always-on-top state. Safe to call when nothing is locked.
void unlockShell(AppContext& ctx);

// The area the lock screen covers, in pixels: every screen together.
QRect lockScreenGeometry();

} // namespace wh
