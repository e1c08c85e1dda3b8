/*
 * Carries out the lock screen's special button paths. run maps a path to a SpecialAction and
 * ignores anything that names none. Each action first writes its event to the log. Admin log-in
 * and confirmed power actions clear the running flag and unlock the session. The command window
 * runs through the screen's ProgramRunner, and Floppy Explorer runs with the lock buttons disabled
 * until it closes.
 */
#include "shell/SpecialActions.h"

#include "config/Services.h"
#include "config/SpecialPaths.h"
#include "explorer/FloppyExplorer.h"
#include "lock/LockSession.h"
#include "log/EventLog.h"
#include "platform/Platform.h"
#include "shell/LockButtons.h"
#include "shell/LockScreen.h"
#include "shell/LoginPanel.h"
#include "shell/ProgramRunner.h"
#include "ui/AdminPasswordPrompt.h"
#include "ui/PromptDialog.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>

namespace wh {

// An empty or blank value gives "xterm". So does "x-terminal-emulator" when it cannot be found on
// the search path. Any other value is returned trimmed, found or not.
QString commandWindowProgram(const QString& commandShell) {
    QString command = commandShell.trimmed();
    if (command.isEmpty() || (command == QLatin1String("x-terminal-emulator") &&
                              QStandardPaths::findExecutable(command).isEmpty()))
        return QStringLiteral("xterm");
    return command;
}

SpecialActions::SpecialActions(LockScreen& screen) : QObject(&screen), m_screen(screen) {}

void SpecialActions::run(const QString& path) {
    const std::optional<SpecialAction> action = specialAction(path);
    if (!action)
        return;
    switch (*action) {
    case SpecialAction::AdminLogIn:
        runAdminLogIn();
        break;
    case SpecialAction::MsDos:
        runCommandWindow();
        break;
    case SpecialAction::LogOut:
        logOut();
        break;
    case SpecialAction::Explore:
        runFloppyExplorer();
        break;
    case SpecialAction::ShutDown:
    case SpecialAction::Restart:
        // Both share one routine; the flag picks the prompt, the log events and the power action.
        runPowerAction(*action == SpecialAction::ShutDown);
        break;
    }
}

void SpecialActions::runAdminLogIn() {
    const Services& ctx = m_screen.services();
    eventLog(ctx).record(EventCode::AdminLoginAttempted);
    // Without a result nothing is logged beyond the attempt, the lock stays and nothing is
    // emitted.
    const std::optional<AdminPasswordCheck> check =
        askAdminPassword(ctx, &m_screen, CancelledPrompt::CheckedAsFalse, &m_screen.session());
    if (!check)
        return;
    // Each flag writes its own event.
    if (check->definable)
        eventLog(ctx).record(EventCode::AdminLogin);
    if (check->root)
        eventLog(ctx).record(EventCode::RootLogin);
    // The running flag is cleared and the lock let go before the signal, so the admin screen that
    // follows runs unlocked.
    ctx.settings->setCurrentlyRunning(false);
    m_screen.session().unlock();
    emit adminUnlocked();
}

void SpecialActions::runCommandWindow() {
    const Services& ctx = m_screen.services();
    // The screen may be deleted while the prompt is up; the guard is checked before the runner is
    // used.
    const QPointer<LockScreen> guard(&m_screen);
    eventLog(ctx).record(EventCode::DosModeEntered);
    const bool confirmed = askPrompt(&m_screen, DialogUse::MsDos, {}, &m_screen.session()).accepted();
    if (!guard || !confirmed)
        return;
    m_screen.runner().run(commandWindowProgram(ctx.conf.CommandShell), QDir::currentPath());
}

void SpecialActions::logOut() {
    eventLog(m_screen.services()).record(EventCode::LoggedOut);
    // Logging out takes away the user's buttons and goes back to the log-in panel.
    m_screen.lockButtons().removeAll();
    m_screen.logInPanel()->showPanel();
}

void SpecialActions::runFloppyExplorer() {
    const QPointer<LockScreen> guard(&m_screen);
    eventLog(m_screen.services()).record(EventCode::FloppyExplorerOpened);
    LockButtons& buttons = m_screen.lockButtons();
    // The count is taken now: the same buttons come back, whatever the file holds by then.
    const int count = buttons.countOnFile();
    buttons.setEnabled(count, false);
    showFloppyExplorer(m_screen.services(), &m_screen, &m_screen.session());
    // If the screen was deleted while Floppy Explorer was open, the buttons are not touched again.
    if (!guard)
        return;
    buttons.setEnabled(count, true);
}

void SpecialActions::runPowerAction(bool shutdown) {
    const Services& ctx = m_screen.services();
    eventLog(ctx).record(shutdown ? EventCode::ShutdownRequested : EventCode::RestartRequested);
    if (!askPrompt(&m_screen, shutdown ? DialogUse::ShutDown : DialogUse::Restart, {}, &m_screen.session())
             .accepted())
        return;
    // Logged and unlocked before exitWindows, since the machine may go down right after that call.
    eventLog(ctx).record(shutdown ? EventCode::ShutdownCompleted : EventCode::RestartCompleted);
    ctx.settings->setCurrentlyRunning(false);
    m_screen.session().unlock();
    ctx.platform->exitWindows(shutdown ? PowerAction::Shutdown : PowerAction::Restart);
}

} // namespace wh
