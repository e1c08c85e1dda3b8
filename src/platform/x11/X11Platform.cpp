#include "platform/x11/X11Platform.h"

#include "config/LogCategories.h"
#include "platform/FileTypeRegistration.h"
#include "platform/GuardLink.h"
#include "platform/ProgramLookup.h"

#include "platform/x11/CommandLine.h"
#include "platform/x11/CoverStacking.h"
#include "platform/x11/EarlyCover.h"
#include "platform/x11/SaverHost.h"
#include "platform/x11/XFocus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>
#include <utility>

namespace wh {

X11Platform::X11Platform(const DeployConfig& conf, const QString& appPath, QObject* parent)
    : QObject(parent), m_stacking(std::make_unique<CoverStacking>()), m_conf(conf), m_appPath(appPath) {
    m_retry.setInterval(15);
    connect(&m_retry, &QTimer::timeout, this, &X11Platform::enforceGrabs);
    // A safety net: a grab can be lost without any event of ours (a pop-up menu releasing it, a window
    // going away); re-grabbing a window that already holds the grab costs one round trip and no events.
    m_watch.setInterval(250);
    connect(&m_watch, &QTimer::timeout, this, &X11Platform::enforceGrabs);
    qApp->installEventFilter(this);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::focusWindowChanged, this, [this] { enforceGrabs(); });
}

X11Platform::~X11Platform() {
    m_early.reset();
    if (qApp)
        qApp->removeEventFilter(this);
}

void X11Platform::adoptEarlyCover(std::unique_ptr<EarlyCover> cover) {
    m_early = std::move(cover);
}

void X11Platform::setOnTop(bool onTop) {
    if (!m_cover)
        return;
    Qt::WindowFlags f = m_cover->flags() | Qt::FramelessWindowHint;
    f.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (f != m_cover->flags())
        m_cover->setFlags(f);
}

void X11Platform::lockShell(QWindow* cover) {
    if (!cover)
        return;
    m_cover = cover;
    m_locked = true;
    m_suspended = false;
    // The whole virtual screen, not only the screen the window happens to be on.
    if (const QScreen* s = cover->screen() ? cover->screen() : QGuiApplication::primaryScreen())
        cover->setGeometry(s->virtualGeometry());
    setOnTop(true);
    cover->raise();
    cover->requestActivate();
    m_stacking->start(cover);
    m_watch.start();
    // The start-up cover lets go just before the lock screen grabs; its window goes once the lock screen
    // holds the grabs (or at once, when they must be retried: the lock screen covers the display anyway).
    if (m_early)
        m_early->releaseGrabs();
    enforceGrabs();
    m_early.reset();
}

void X11Platform::unlockShell() {
    m_early.reset();
    m_locked = false;
    m_suspended = false;
    m_retry.stop();
    m_watch.stop();
    m_stacking->stop();
    if (m_grabWindow) {
        m_grabWindow->setKeyboardGrabEnabled(false);
        m_grabWindow->setMouseGrabEnabled(false);
    }
    m_grabWindow = nullptr;
    m_grabsHeld = false;
    m_grabFailures = 0;
    setOnTop(false);
}

void X11Platform::suspendGrab() {
    if (!m_locked)
        return;
    m_suspended = true;
    m_retry.stop();
    m_watch.stop();
    if (m_grabWindow) {
        m_grabWindow->setKeyboardGrabEnabled(false);
        m_grabWindow->setMouseGrabEnabled(false);
    }
    m_grabsHeld = false;
    m_grabFailures = 0;
    // The lock screen stays up: the program's windows come up above it and every other window stays
    // beneath it (CoverStacking).
    // Without a window manager nobody gives the program's window the focus: let it follow the pointer.
    focusFollowsPointer();
}

void X11Platform::resumeGrab() {
    if (!m_locked || !m_suspended)
        return;
    m_suspended = false;
    setOnTop(true);
    if (m_cover) {
        m_cover->setVisible(true);
        m_cover->raise();
        m_cover->requestActivate();
    }
    m_stacking->check();
    m_watch.start();
    enforceGrabs();
}

void X11Platform::trackRun(RunningProgram& program) {
    // Its end, or its object going without one, ends the run once. Connected before the launcher's own
    // slot: the stack is settled before the grabs come back.
    auto ended = std::make_shared<bool>(false);
    const auto end = [stacking = m_stacking.get(), ended] {
        if (!std::exchange(*ended, true))
            stacking->endRun();
    };
    connect(&program, &RunningProgram::finished, m_stacking.get(), end);
    connect(&program, &QObject::destroyed, m_stacking.get(), end);
}

void X11Platform::setGrabWindow(QWindow* window) {
    m_topWindow = window;
    enforceGrabs();
}

void X11Platform::enforceGrabs() {
    if (!m_locked || m_suspended || !m_cover)
        return;
    // A pop-up menu holds the grabs itself while it is open (they stay with this program).
    if (QApplication::activePopupWidget())
        return;
    // A modal window is the last one shown of its kind (a prompt over the window on top, or that window
    // itself); else the lock session's window on top; else the cover.
    QWindow* target = QGuiApplication::modalWindow();
    if (!target || !target->isVisible())
        target = m_topWindow;
    if (!target || !target->isVisible())
        target = m_cover;
    const bool keyboard = target->setKeyboardGrabEnabled(true);
    const bool pointer = target->setMouseGrabEnabled(true);
    m_grabWindow = target;
    m_grabsHeld = keyboard && pointer;
    // One line when a streak of failures begins and one when the grabs hold again, not one per retry.
    if (m_grabsHeld) {
        if (m_grabFailures > 0)
            qCWarning(lcLock) << "keyboard and pointer grabbed again after" << m_grabFailures << "retries";
        m_grabFailures = 0;
        m_retry.stop();
    } else {
        if (m_grabFailures == 0)
            qCWarning(lcLock) << "grab failed:" << (keyboard ? "" : "keyboard") << (pointer ? "" : "pointer")
                              << "- retrying every" << m_retry.interval() << "ms";
        ++m_grabFailures;
        if (!m_retry.isActive())
            m_retry.start();
    }
}

bool X11Platform::eventFilter(QObject* watched, QEvent* event) {
    // Our own windows appearing or going away move the grabs at once (a grab on a window that is unmapped
    // ends with it).
    if (m_locked && !m_suspended && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
            enforceGrabs();
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// A program started through QProcess, in a session and process group of its own. When its main process has
// ended, whatever it left running in its group (a background child, a helper holding a window) gets SIGTERM,
// then SIGKILL after two seconds, and only then is the end reported, so the lock returns over nothing.
class ProcessProgram final : public RunningProgram {
  public:
    explicit ProcessProgram(const QString& commandLine) : m_commandLine(commandLine) {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([] { ::setsid(); });
        connect(&m_process, &QProcess::finished, this, &ProcessProgram::endGroup);
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart || m_failed)
                return;
            m_failed = true;
            qCWarning(lcLaunch).noquote()
                << "could not start" << m_commandLine << "-" << m_process.errorString();
            if (m_reported)
                emit finished(false);
        });
        m_groupWatch.setInterval(20);
        connect(&m_groupWatch, &QTimer::timeout, this, &ProcessProgram::checkGroup);
        m_endKill.setSingleShot(true);
        m_endKill.setInterval(2000);
        connect(&m_endKill, &QTimer::timeout, this, [this] {
            if (m_process.state() != QProcess::NotRunning && m_group > 0)
                ::kill(-m_group, SIGKILL);
        });
    }

    void end() override {
        // Its end comes through QProcess::finished, which ends what is left of the group as always.
        if (m_group <= 0 || m_process.state() == QProcess::NotRunning)
            return;
        ::kill(-m_group, SIGTERM);
        m_endKill.start();
    }

    // False when the program could not be started (already logged).
    bool start(const QString& program, const QStringList& arguments, const QString& folder) {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        if (!folder.isEmpty())
            m_process.setWorkingDirectory(folder);
        m_process.start();
        // The answer comes as soon as the exec in the child succeeded or failed (no event loop runs).
        m_process.waitForStarted();
        m_reported = true;
        // The program leads its own session, so its group's id is its process id.
        m_group = static_cast<pid_t>(m_process.processId());
        return !m_failed;
    }

  private:
    bool groupAlive() const { return m_group > 0 && (::kill(-m_group, 0) == 0 || errno == EPERM); }

    void endGroup() {
        if (!groupAlive()) {
            emit finished(true);
            return;
        }
        qCDebug(lcLaunch).noquote() << "ending what" << m_commandLine << "left running";
        ::kill(-m_group, SIGTERM);
        m_termSent.start();
        m_groupWatch.start();
    }

    void checkGroup() {
        if (!groupAlive()) {
            m_groupWatch.stop();
            emit finished(true);
            return;
        }
        if (!m_killed && m_termSent.elapsed() >= 2000) {
            qCWarning(lcLaunch).noquote() << "killing what" << m_commandLine << "left running";
            ::kill(-m_group, SIGKILL);
            m_killed = true;
        } else if (m_killed && m_termSent.elapsed() >= 4000) {
            // Gone as far as signals go (a process stuck in the kernel): the lock returns all the same.
            m_groupWatch.stop();
            emit finished(true);
        }
    }

    QProcess m_process;
    QString m_commandLine;
    pid_t m_group = 0;
    QTimer m_groupWatch; // while what the program left is ending
    QTimer m_endKill;    // SIGKILL for a program asked to end that stays
    QElapsedTimer m_termSent;
    bool m_killed = false;
    bool m_failed = false;
    bool m_reported = false; // start() has answered: a later failure is reported through finished()
};

// A system screen saver running in a full-screen window of ours.
class SaverProgram final : public RunningProgram {
  public:
    SaverProgram() { connect(&m_host, &SaverHost::ended, this, &RunningProgram::finished); }
    void start(const QString& saver, const QString& folder) { m_host.start(saver, folder); }
    void end() override { m_host.stop(); }

  private:
    SaverHost m_host;
};

} // namespace

std::unique_ptr<RunningProgram> X11Platform::startProgram(const QString& commandLine,
                                                          const QString& workingFolder) {
    const QString folder =
        !workingFolder.isEmpty() && QDir(workingFolder).exists() ? workingFolder : QString();
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    // A program named by a path with blanks needs no quotes; a system screen saver "NAME.scr" stands for
    // the program NAME of the saver folder.
    const ProgramCall call = splitProgramCommand(commandLine, [&](const QString& part) {
        const QFileInfo fi(base, part);
        return (fi.isFile() && fi.isExecutable()) ||
               !systemSaverFor(part, m_conf.SaverFolderS, folder).isEmpty();
    });
    if (call.program.isEmpty()) {
        qCWarning(lcLaunch).noquote() << "could not start" << commandLine << "- no program named";
        return nullptr;
    }
    QString program = call.program;
    QStringList arguments = call.arguments;
    if (const QString saver = systemSaverFor(program, m_conf.SaverFolderS, folder); !saver.isEmpty()) {
        // "/s" runs it over the whole screen in a window of ours; anything else is a request to configure.
        if (!arguments.isEmpty() &&
            arguments.first().compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0) {
            auto running = std::make_unique<SaverProgram>();
            m_stacking->beginRun();
            trackRun(*running);
            running->start(saver, folder);
            return running;
        }
        program = QStandardPaths::findExecutable(QStringLiteral("xscreensaver-settings"));
        if (program.isEmpty()) {
            qCWarning(lcLaunch).noquote()
                << "could not configure" << commandLine << "- xscreensaver-settings is not installed";
            return nullptr;
        }
        arguments.clear();
    } else {
        // A bare name is looked for in the data folder before PATH.
        program = findProgram(program, m_appPath);
    }
    auto running = std::make_unique<ProcessProgram>(commandLine);
    m_stacking->beginRun(); // before its first window can appear
    trackRun(*running);
    if (!running->start(program, arguments, folder))
        return nullptr;
    return running;
}

void X11Platform::exitWindows(PowerAction action) {
    const bool shutdown = action == PowerAction::Shutdown;
    if (m_conf.Sandbox) {
        // The sandbox records the request and ends the program instead of powering off.
        QFile log(m_appPath + QStringLiteral("power.log"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            log.write(shutdown ? "shutdown\n" : "restart\n");
            log.close();
        }
        if (log.error() != QFileDevice::NoError)
            qCWarning(lcLaunch).noquote()
                << "cannot record the request in" << log.fileName() << "-" << log.errorString();
        guardlink::say("exit");
        QCoreApplication::exit(0);
        return;
    }
    const QString command = shutdown ? m_conf.ShutdownCommand : m_conf.RestartCommand;
    if (!command.trimmed().isEmpty()) {
        const QStringList words = QProcess::splitCommand(command);
        if (!words.isEmpty() && !QProcess::startDetached(words.first(), words.mid(1)))
            qCWarning(lcLaunch).noquote()
                << "could not start" << words.first() << "to" << (shutdown ? "shut down" : "restart");
        return;
    }
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (manager.isValid())
        manager.asyncCall(shutdown ? QStringLiteral("PowerOff") : QStringLiteral("Reboot"), true);
    else
        qCWarning(lcLaunch).noquote() << "cannot" << (shutdown ? "shut down" : "restart")
                                      << "- logind:" << manager.lastError().message();
}

void X11Platform::createAssociation(const QString& extension, const QString& typeName,
                                    const QString& openCommand, const QString& description,
                                    const QString& iconFile, int iconIndex) {
    registerFileType(extension, typeName, openCommand, description, iconFile, static_cast<qint16>(iconIndex));
}

int X11Platform::displayDepth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

} // namespace wh
