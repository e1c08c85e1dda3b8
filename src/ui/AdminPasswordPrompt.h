#pragma once
// The one place that asks for the administrator's password: the lock screen's unlock and the auto-load
// offer both come through here.

#include "config/AdminPassword.h"

#include <QString>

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
// prompt was up. After repeated failures (LoginAttempts) the prompt takes no input until the wait is
// over, counting the seconds down in its text; a prompt closed before then is no attempt and has no
// answer. A review, when given, is shown below the buttons as plain text that scrolls: what the password
// would allow. Every failure is counted, a success starts the count again. Over the lock (a session given)
// the prompt and the message are the session's window on top. The text a log-in prompt shows while its wait
// runs.
QString loginWaitText(int seconds);

std::optional<AdminPasswordCheck> askAdminPassword(const Services& ctx, QWidget* owner,
                                                   CancelledPrompt cancelled, LockSession* session = nullptr,
                                                   const QString& review = {});

} // namespace wh
