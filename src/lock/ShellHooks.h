#pragma once
// Where the lock shell hands over to windows of other subsystems (the auto-load offer, Floppy Explorer). Each
// subsystem sets its hook at start-up; an unset hook does nothing.

#include <functional>

namespace wh {

class LockScreen;

struct ShellHooks {
    // Offers to install an auto-load file from drive A:, owned by the main screen (its load runs this).
    std::function<void(LockScreen&)> installAutoLoadFile;
    // Shows Floppy Explorer modally over the main screen; returns when it has closed.
    std::function<void(LockScreen&)> showFloppyExplorer;
};

ShellHooks& shellHooks();

} // namespace wh
