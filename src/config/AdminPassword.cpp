#include "config/AdminPassword.h"

#include "config/PasswordScrambler.h"

namespace wh {

QString storedDefinablePassword(const SettingsStore& store) {
    return unscramblePassword(store.read(Key::Password)).value_or(QString());
}

AdminPasswordCheck checkAdminPassword(const AppContext& ctx, const QString& typed) {
    AdminPasswordCheck c;
    c.root = ctx.conf.isRootPassword(typed);
    if (ctx.store) {
        // An empty definable password never opens admin mode.
        const QString stored = storedDefinablePassword(*ctx.store).toUpper();
        c.definable = !stored.isEmpty() && stored == typed.toUpper();
    }
    return c;
}

} // namespace wh
