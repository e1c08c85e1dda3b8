#pragma once
// The administrator's passwords: the definable one kept scrambled in the settings store, and the root one
// of wardenhouse.conf. Every place that asks for the administrator checks through here.

#include "config/Services.h"

#include <QString>

namespace wh {

// The definable password as plain text; empty when none is stored or the stored value cannot be unscrambled.
QString storedDefinablePassword(const Settings& settings);

struct AdminPasswordCheck {
    bool definable = false; // the typed text equals the (non-empty) definable password, ignoring case
    bool root = false;      // the typed text is the root password, ignoring case
    bool accepted() const { return definable || root; }
};

// Checks a typed text as the admin log-in does.
AdminPasswordCheck checkAdminPassword(const Services& ctx, const QString& typed);

} // namespace wh
