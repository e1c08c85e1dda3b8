#include "shell/ProgramRunner.h"

#include "config/LogCategories.h"
#include "config/ScreenSaverList.h"
#include "config/Services.h"
#include "lock/BlankSaver.h"
#include "lock/LockSession.h"
#include "lock/ProgramLauncher.h"
#include "log/EventLog.h"
#include "shell/IdleWatcher.h"
#include "shell/LockScreen.h"

#include <QDir>

#include <utility>

namespace wh {

ProgramRunner::ProgramRunner(LockScreen& screen)
    : QObject(&screen), m_screen(screen), m_launcher(new ProgramLauncher(screen.services().platform, this)) {
    connect(m_launcher, &ProgramLauncher::finished, this, &ProgramRunner::onFinished);
}

void ProgramRunner::run(const QString& commandLine, const QString& workingFolder,
                        std::function<void()> afterwards) {
    IdleWatcher& idle = *m_screen.idleWatcher();
    // A disabled window drops the keys and clicks that reach it; none is delivered after the run.
    m_timerWasActive = idle.isActive();
    idle.stop();
    m_screen.setEnabled(false);
    m_afterProgram = std::move(afterwards);
    m_launcher->start(commandLine, workingFolder);
}

void ProgramRunner::onFinished() {
    std::function<void()> afterwards = std::exchange(m_afterProgram, {});
    if (!m_screen.isUnloading()) {
        m_screen.setEnabled(true);
        if (m_timerWasActive)
            m_screen.idleWatcher()->start();
    }
    if (afterwards)
        afterwards();
}

void ProgramRunner::runScreenSaver(const QString& saver) {
    const Services& ctx = m_screen.services();
    IdleWatcher* idle = m_screen.idleWatcher();
    // No tick while the saver runs: it is one tick, however long it lasts.
    const bool timerWasActive = idle->isActive();
    idle->stop();
    eventLog(ctx).record(EventCode::ScreenSaverStarted);
    const auto saverEnded = [this, idle, timerWasActive] {
        eventLog(m_screen.services()).record(EventCode::ScreenSaverExited);
        idle->reset();
        if (timerWasActive && !m_screen.isUnloading())
            idle->start();
    };
    if (saver == QLatin1String("Blank Screen")) {
        LockSession& session = m_screen.session();
        auto* blank = new BlankSaver(&m_screen);
        blank->setAttribute(Qt::WA_DeleteOnClose);
        connect(blank, &QDialog::finished, this, saverEnded);
        // On top of the lock, with the grabs, until it closes (a closed saver leaves the stack as it goes).
        connect(blank, &QDialog::finished, this, [&session, blank] { session.popWindow(blank); });
        session.pushWindow(blank);
        blank->start();
        return;
    }
    // Only a saver the saver folders hold runs: the stored value is never a command line of its own.
    const SaverFolders folders = SaverFolders::from(ctx.conf, ctx.dataFolder);
    if (!screenSaverEntries(folders).contains(saver)) {
        qCWarning(lcShell) << "screen saver" << saver << "is not in the saver folders";
        saverEnded();
        return;
    }
    run(screenSaverCommand(saver, folders) + QStringLiteral(" /s"), QDir::currentPath(), saverEnded);
}

} // namespace wh
