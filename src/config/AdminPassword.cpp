/*
 * Unscrambles the definable password from the settings and checks a typed text against it and the
 * root password separately, so a caller can tell which one matched.
 */
#include "config/AdminPassword.h"

#include "config/PasswordScrambler.h"

namespace wh {

QString storedDefinablePassword(const Settings& settings) {
    return unscramblePassword(settings.definablePassword()).value_or(QString());
}

AdminPasswordCheck checkAdminPassword(const Services& ctx, const QString& typed) {
    AdminPasswordCheck c;
    c.root = ctx.conf.isRootPassword(typed);
    // Without a settings store, only the root password can pass.
    if (ctx.settings) {
        // An empty definable password never opens admin mode.
        const QString stored = storedDefinablePassword(*ctx.settings).toUpper();
        c.definable = !stored.isEmpty() && stored == typed.toUpper();
    }
    return c;
}

} // namespace wh
