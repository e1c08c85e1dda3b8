/*
 * Gives the one process-wide hooks instance, built on its first use.
 */
#include "lock/ShellHooks.h"

namespace wh {

ShellHooks& shellHooks() {
    static ShellHooks hooks;
    return hooks;
}

} // namespace wh
