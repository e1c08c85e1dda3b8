#pragma once
// Keyboard focus on a bare X server (no window manager hands it out).

namespace wh {

// Keys go to whichever window the pointer is over: what programs started from the lock screen need when
// no window manager gives them the focus.
void focusFollowsPointer();

} // namespace wh
