#include "config/AdminPassword.h"

#include "config/PasswordScrambler.h"

namespace wh {

QString StoredDefinablePassword(const SettingsStore& store) {
    return UnscramblePassword(store.read(Key::Password)).value_or(QString());
}

AdminPasswordCheck CheckAdminPassword(const AppContext& ctx, const QString& typed) {
    AdminPasswordCheck c;
    c.root = ctx.conf.isRootPassword(typed);
    if (ctx.store) {
        // An empty definable password never opens admin mode.
        const QString stored = StoredDefinablePassword(*ctx.store).toUpper();
        c.definable = !stored.isEmpty() && stored == typed.toUpper();
    }
    return c;
}

} // namespace wh
