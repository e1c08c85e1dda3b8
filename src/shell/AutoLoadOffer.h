#pragma once
// The offer, made while the lock screen loads, to install an auto-load file from drive A:. It is shown on
// top of the lock; a new installation's background, button font and title are applied to the screen at once.

namespace wh {

class LockScreen;

// True when something was installed.
bool offerAutoLoadFile(LockScreen& screen);

} // namespace wh
