#pragma once
// The lock's one keyboard and pointer grab, made on the toolkit's own connection (the toolkit is started
// with -nograb, so it never grabs or lets go by itself). The grab is made with owner events: our own
// windows above the grab window (prompts, message boxes, menus, Floppy Explorer) get their input as usual,
// the focus deciding where keys go, and everything else is reported to the grab window. Grabbing again
// while the grab is held moves it to the new window in one request, so moving it never opens a gap.

class QWindow;

namespace wh::xgrab {

struct Held {
    bool keyboard = false;
    bool pointer = false;
    bool byOther = false; // one of them failed as another client holds it (AlreadyGrabbed)
    bool both() const { return keyboard && pointer; }
};

// Grabs (or moves the grabs to) the window; a grab that fails leaves the one held before in place.
Held grab(QWindow* window);
// Lets go of both.
void release();
// True when the window is mapped and every ancestor is (a grab on it can succeed).
bool viewable(QWindow* window);

} // namespace wh::xgrab
