#pragma once
// The one place that asks for the administrator's password: the lock screen's unlock and the auto-load
// offer both come through here.

#include "config/AdminPassword.h"

#include <optional>

class QWidget;

namespace wh {

struct Services;
class LockSession;

// What a cancelled prompt means: at the lock screen's unlock its answer "False" is checked like any typed
// text; the auto-load offer takes it as a refusal.
enum class CancelledPrompt { CheckedAsFalse, Refused };

// Shows the password prompt over the owner and checks what was typed. A password that is not accepted
// (a wrong or empty one, Cancel, or a close by other means) is logged as a failed admin log-in ("False"
// after Cancel, "********" for a typed text, never the text itself, else nothing) and told with "Invalid
// password."; the answer then has no value. Nothing is logged or told when the owner went away while the
// prompt was up. Over the lock (a session given) the prompt and the message are the session's window on top.
std::optional<AdminPasswordCheck> askAdminPassword(const Services& ctx, QWidget* owner,
                                                   CancelledPrompt cancelled, LockSession* session = nullptr);

} // namespace wh
