#pragma once
// Where the lock shell hands over to the admin screen. It is set at start-up; an unset hook does nothing.

#include <functional>

namespace wh {

struct ShellHooks {
    // Loads the admin screen (AdminScreen) if needed and shows it.
    std::function<void()> showAdminScreen;
};

ShellHooks& shellHooks();

} // namespace wh
