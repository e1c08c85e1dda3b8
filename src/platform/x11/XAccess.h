#pragma once
// Whom the X server lets in without an authorisation cookie.

#include <QString>

namespace wh {

// True when the X server admits the local account user by name ("xhost +SI:localuser:USER"), or admits
// everyone (access control off). False without a display.
bool xServerAdmitsUser(const QString& user);

} // namespace wh
