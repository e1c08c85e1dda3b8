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

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>

#include <utility>

namespace wh {

ProgramRunner::ProgramRunner(LockScreen& screen)
    : QObject(&screen), m_screen(screen), m_launcher(new ProgramLauncher(screen.services().platform, this)) {
    connect(m_launcher, &ProgramLauncher::finished, this, &ProgramRunner::onFinished);
}

bool ProgramRunner::isRunning() const {
    return m_launcher->isRunning();
}

void ProgramRunner::run(const QString& commandLine, const QString& workingFolder,
                        std::function<void()> afterwards) {
    start(commandLine, workingFolder, false, std::move(afterwards));
}

void ProgramRunner::start(const QString& commandLine, const QString& workingFolder, bool saver,
                          std::function<void()> afterwards) {
    IdleWatcher& idle = *m_screen.idleWatcher();
    // A disabled window drops the keys and clicks that reach it; none is delivered after the run.
    m_timerWasActive = idle.isActive();
    idle.stop();
    m_screen.setEnabled(false);
    m_afterProgram = std::move(afterwards);
    if (saver) {
        // Nobody may be at the machine: the lock keeps the keyboard and pointer, and what they bring ends
        // the saver.
        m_saverRunning = true;
        m_saverPointer = QCursor::pos();
        qApp->installEventFilter(this);
    }
    m_launcher->start(commandLine, workingFolder,
                      saver ? ProgramLauncher::Input::KeptByLock : ProgramLauncher::Input::LentToProgram);
    if (m_launcher->isRunning())
        emit runningChanged(true);
}

bool ProgramRunner::eventFilter(QObject* watched, QEvent* event) {
    if (m_dropRelease != 0 && event->type() == m_dropRelease) {
        // A click that ended the saver does not click on the lock screen too.
        m_dropRelease = 0;
        if (!m_saverRunning && !m_launcher->isRunning())
            qApp->removeEventFilter(this);
        return true;
    }
    // The rest of a key combination that ended the saver (the A of Alt+A) goes with it, even when the saver
    // has ended before it comes.
    if (m_dropRelease == QEvent::KeyRelease &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return true;
    if (!m_saverRunning)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Windows appearing under a still pointer make moves of their own; only a real movement counts.
        if (QCursor::pos() == m_saverPointer)
            return true;
        break;
    case QEvent::KeyPress:
        m_dropRelease = QEvent::KeyRelease;
        break;
    case QEvent::MouseButtonPress:
        m_dropRelease = QEvent::MouseButtonRelease;
        break;
    case QEvent::Wheel:
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
    m_saverRunning = false;
    m_launcher->stop();
    return true;
}

void ProgramRunner::onFinished() {
    m_saverRunning = false;
    if (m_dropRelease == 0)
        qApp->removeEventFilter(this);
    emit runningChanged(false);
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
    start(screenSaverCommand(saver, folders) + QStringLiteral(" /s"), QDir::currentPath(), true, saverEnded);
}

} // namespace wh
