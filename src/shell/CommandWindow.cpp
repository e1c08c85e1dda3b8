/*
 * Logs a command-window request, asks for confirmation over the lock, and picks the terminal
 * command to run.
 */
#include "shell/CommandWindow.h"

#include "config/AppContext.h"
#include "log/EventLog.h"
#include "ui/PromptDialog.h"

#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

namespace wh {

std::optional<QString> askCommandWindow(AppContext& ctx, QWidget* owner, LockSession* session) {
    const QPointer<QWidget> guard(owner);
    eventLog(ctx).record(EventCode::DosModeEntered);
    const bool confirmed = askPrompt(owner, DialogUse::MsDos, {}, session).accepted();
    // The guard shows whether the owner was destroyed while the prompt was up; a null owner skips
    // that test.
    if ((owner && !guard) || !confirmed)
        return std::nullopt;
    return commandWindowProgram(ctx.conf.CommandShell);
}

QString commandWindowProgram(const QString& commandShell) {
    QString command = commandShell.trimmed();
    // An empty setting, or x-terminal-emulator when it is not on the path, falls back to xterm.
    if (command.isEmpty() || (command == QLatin1String("x-terminal-emulator") &&
                              QStandardPaths::findExecutable(command).isEmpty()))
        return QStringLiteral("xterm");
    return command;
}

} // namespace wh
