#include "ui/AdminPasswordPrompt.h"

#include "config/Services.h"
#include "log/EventLog.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"

#include <QPointer>
#include <QWidget>

namespace wh {

std::optional<AdminPasswordCheck> askAdminPassword(const Services& ctx, QWidget* owner,
                                                   CancelledPrompt cancelled, LockSession* session) {
    const QPointer<QWidget> guard(owner);
    const PromptAnswer answer = askPrompt(owner, DialogUse::AdminPassword, {}, session);
    if (owner && !guard)
        return std::nullopt;
    AdminPasswordCheck check;
    if (answer.accepted())
        check = checkAdminPassword(ctx, *answer.text);
    else if (answer.cancelled && cancelled == CancelledPrompt::CheckedAsFalse)
        check = checkAdminPassword(ctx, QStringLiteral("False"));
    if (check.accepted())
        return check;
    eventLog(ctx).record(EventCode::AdminLoginFailed, answer.logged());
    MessageBox::show(owner, QStringLiteral("Invalid password."), QStringLiteral("Invalid Password"),
                     MessageBox::Icon::Critical, MessageBox::Buttons::Ok, session);
    return std::nullopt;
}

} // namespace wh
