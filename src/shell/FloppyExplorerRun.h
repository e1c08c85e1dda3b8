#pragma once
// Floppy Explorer opened from a lock screen button: shown on top of the lock, with the grabs, while the
// buttons the button list file counts wait.

namespace wh {

class LockScreen;

// Returns when Floppy Explorer has closed.
void runFloppyExplorer(LockScreen& screen);

} // namespace wh
