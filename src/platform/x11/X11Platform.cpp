#include "platform/x11/X11Platform.h"

#include "config/LogCategories.h"
#include "platform/FileTypeRegistration.h"
#include "platform/GuardLink.h"
#include "platform/ProgramLeftovers.h"
#include "platform/ProgramLookup.h"
#include "platform/ProgramUser.h"
#include "process/ProcessTree.h"

#include "platform/x11/CommandLine.h"
#include "platform/x11/CoverStacking.h"
#include "platform/x11/EarlyCover.h"
#include "platform/x11/SaverHost.h"
#include "platform/x11/XAccess.h"
#include "platform/x11/XClients.h"
#include "platform/x11/XFocus.h"
#include "platform/x11/XGrab.h"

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
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <set>
#include <unistd.h>
#include <utility>

namespace wh {

namespace {
// How long another client may hold the grabs the lock asks for before the lock looks for it.
constexpr qint64 kGrabDefenceDelayMs = 200;
} // namespace

X11Platform::X11Platform(const DeployConfig& conf, const QString& appPath, QObject* parent)
    : QObject(parent), m_stacking(std::make_unique<CoverStacking>()), m_conf(conf), m_appPath(appPath) {
    m_retry.setInterval(5);
    connect(&m_retry, &QTimer::timeout, this, &X11Platform::enforceGrabs);
    // A safety net: the grab could still be let go of without any event of ours (a toolkit routine that
    // ungrabs on its own); grabbing again a window that already holds it costs one round trip and no events.
    m_watch.setInterval(100);
    connect(&m_watch, &QTimer::timeout, this, &X11Platform::enforceGrabs);
    qApp->installEventFilter(this);
    // Orphans of the programs come back to the shell, which ends them with the program that left them, and
    // reaps those that end by themselves. The toolkit owns SIGCHLD, so they are looked for: only while a
    // program runs or an orphan is left, not the whole session.
    becomeSubreaper();
    m_reaper.setInterval(1000);
    connect(&m_reaper, &QTimer::timeout, this, [this] {
        if (!reapOrphans() && m_programsRunning == 0)
            m_reaper.stop();
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::focusWindowChanged, this, [this] { enforceGrabs(); });
    // Said at start-up, not only at the first button pressed: no program will start until it is fixed.
    if (!m_conf.ProgramUser.isEmpty() && !accountExists(m_conf.ProgramUser))
        qCWarning(lcLaunch).noquote() << "ProgramUser" << m_conf.ProgramUser
                                      << "is not an account of this system - no program will start";
}

X11Platform::~X11Platform() {
    m_early.reset();
    if (qApp)
        qApp->removeEventFilter(this);
}

void X11Platform::adoptEarlyCover(std::unique_ptr<EarlyCover> cover) {
    m_early = std::move(cover);
    if (m_early && m_early->takeoverMicros() >= 0)
        qCDebug(lcLock) << "the start-up cover took the grabs from the guard in" << m_early->takeoverMicros()
                        << "us";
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
    m_lent = false;
    // The whole virtual screen, not only the screen the window happens to be on.
    if (const QScreen* s = cover->screen() ? cover->screen() : QGuiApplication::primaryScreen())
        cover->setGeometry(s->virtualGeometry());
    setOnTop(true);
    cover->raise();
    cover->requestActivate();
    m_stacking->start(cover);
    m_watch.start();
    // The start-up cover keeps its grabs until the lock screen is on screen and can take them over.
    enforceGrabs();
}

void X11Platform::unlockShell() {
    m_early.reset();
    m_locked = false;
    m_suspended = false;
    m_lent = false;
    m_retry.stop();
    m_watch.stop();
    m_stacking->stop();
    xgrab::release();
    m_grabWindow = nullptr;
    m_grabsHeld = false;
    m_grabFailures = 0;
    setOnTop(false);
}

void X11Platform::suspendGrab() {
    if (!m_locked)
        return;
    // The grabs go when the program is started (startProgram follows at once): a system screen saver draws
    // in a window of ours, and the grabs stay with the lock while it runs.
    m_suspended = true;
    QTimer::singleShot(0, this, [this] {
        if (m_suspended && !m_saverRuns)
            lendInput();
    });
}

void X11Platform::lendInput() {
    if (!m_locked || m_lent)
        return;
    m_lent = true;
    m_retry.stop();
    m_watch.stop();
    xgrab::release();
    m_grabWindow = nullptr;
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
    m_saverRuns = false;
    m_saverWindow = nullptr;
    if (!m_lent) {
        enforceGrabs();
        return;
    }
    m_lent = false;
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

void X11Platform::watchOrphans() {
    if (!m_reaper.isActive())
        m_reaper.start();
}

void X11Platform::trackRun(RunningProgram& program) {
    ++m_programsRunning;
    watchOrphans();
    // Its end, or its object going without one, ends the run once. Connected before the launcher's own
    // slot: the stack is settled before the grabs come back. The reaper goes on after the end: what the
    // program left may still be ending.
    auto ended = std::make_shared<bool>(false);
    const auto end = [this, stacking = m_stacking.get(), ended] {
        if (!std::exchange(*ended, true)) {
            --m_programsRunning;
            stacking->endRun();
        }
    };
    connect(&program, &RunningProgram::finished, m_stacking.get(), end);
    connect(&program, &QObject::destroyed, m_stacking.get(), end);
}

void X11Platform::setGrabWindow(QWindow* window) {
    m_topWindow = window;
    enforceGrabs();
}

bool X11Platform::holdInputFor(QWindow* saverWindow) {
    if (!m_locked || m_lent) {
        // A saver shown with no lock up (its preview on the admin screen) holds the input itself.
        if (saverWindow)
            return xgrab::grab(saverWindow).both();
        xgrab::release();
        return true;
    }
    m_saverWindow = saverWindow;
    enforceGrabs();
    return m_grabsHeld && m_grabWindow == (saverWindow ? saverWindow : m_cover.data());
}

void X11Platform::takeOverFromEarlyCover() {
    // Two connections cannot hand a grab over in one request: the start-up cover lets go, and the lock screen
    // grabs again at once until it holds, a few hundred microseconds at most.
    if (!xgrab::viewable(m_cover))
        return; // the start-up cover keeps holding them until the lock screen is mapped
    QElapsedTimer gap;
    m_early->releaseGrabs();
    gap.start();
    xgrab::Held held;
    do {
        held = xgrab::grab(m_cover);
    } while (!held.both() && gap.elapsed() < 1000);
    const qint64 micros = gap.nsecsElapsed() / 1000;
    m_early.reset();
    qCDebug(lcLock) << "the lock screen took the grabs from the start-up cover in" << micros << "us";
}

void X11Platform::enforceGrabs() {
    if (!m_locked || m_lent || !m_cover)
        return;
    if (m_early) {
        takeOverFromEarlyCover();
        if (m_early) {
            m_retry.start();
            return;
        }
    }
    // One grab for the whole locked time, on the lock screen's window, which stays mapped while locked: the
    // windows above it get their input by the focus, and closing them lets go of nothing. A system screen
    // saver's window has it while the saver runs (it is moved there and back in one request each).
    QWindow* target = m_saverWindow && m_saverWindow->isVisible() ? m_saverWindow.data() : m_cover.data();
    const xgrab::Held held = xgrab::grab(target);
    m_grabWindow = target;
    m_grabsHeld = held.both();
    followFocus(target);
    // One line when a streak of failures begins and one when the grabs hold again, not one per retry.
    if (m_grabsHeld) {
        if (m_grabFailures > 0)
            qCWarning(lcLock) << "keyboard and pointer grabbed again after" << m_grabFailures << "retries";
        m_grabFailures = 0;
        m_retry.stop();
    } else {
        if (m_grabFailures == 0) {
            qCWarning(lcLock) << "grab failed:" << (held.keyboard ? "" : "keyboard")
                              << (held.pointer ? "" : "pointer") << "- retrying every" << m_retry.interval()
                              << "ms";
            m_failingSince.start();
            m_defended = false;
        }
        if (held.byOther && !m_defended && m_failingSince.elapsed() >= kGrabDefenceDelayMs)
            defendGrab();
        ++m_grabFailures;
        if (!m_retry.isActive())
            m_retry.start();
    }
}

void X11Platform::defendGrab() {
    m_defended = true;
    const pid_t self = ::getpid();
    const std::vector<process::ProcessInfo> table = process::processTable();
    std::set<pid_t> ours;
    for (const pid_t pid : process::descendantsOf(table, self))
        ours.insert(pid);
    if (::geteuid() == 0) {
        if (const auto uid = accountUid(m_conf.ProgramUser); uid && *uid != 0 && *uid != ::getuid()) {
            for (const pid_t pid : process::processesOf(table, *uid))
                ours.insert(pid);
        }
    }
    // The server does not say who holds a grab; of its clients, those a program left are never wanted.
    std::vector<pid_t> killed;
    std::vector<pid_t> others;
    for (const pid_t pid : xclients::clientPids()) {
        if (pid == self)
            continue;
        if (ours.count(pid)) {
            ::kill(pid, SIGKILL);
            killed.push_back(pid);
        } else {
            others.push_back(pid);
        }
    }
    if (!killed.empty())
        qCWarning(lcLock).noquote() << "another client holds the keyboard or pointer - killed what a program "
                                       "left running:"
                                    << ProgramLeftovers::describe(killed);
    else
        qCWarning(lcLock).noquote()
            << "another client holds the keyboard or pointer - none is a program's; the other clients:"
            << (others.empty() ? QStringLiteral("none known") : ProgramLeftovers::describe(others));
    // The lock screen stays where it is, mapped and on top, while the grabs are retried.
    setOnTop(true);
    if (m_cover) {
        m_cover->setVisible(true);
        m_cover->raise();
    }
    m_stacking->check();
}

void X11Platform::followFocus(QWindow* grabWindow) {
    // Keys go to the focused window of ours: the last modal window shown, else the lock session's window on
    // top, else the grab window. A pop-up menu has the keys by itself while it is open. The focus is moved
    // only when it is lost or left on the lock screen below the window that should have it.
    if (QApplication::activePopupWidget())
        return;
    QWindow* target = QGuiApplication::modalWindow();
    if (!target || !target->isVisible())
        target = m_topWindow;
    if (!target || !target->isVisible())
        target = grabWindow;
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus == target || (focus && focus->isVisible() && focus != m_cover && focus != grabWindow))
        return;
    if (target->isExposed())
        target->requestActivate();
}

void X11Platform::grabForPopup(int triesLeft) {
    // With no lock up, an open pop-up menu holds the keyboard and pointer itself, as the toolkit's own grab
    // did: a click anywhere else closes it. Tried until the menu is on screen.
    QWidget* popup = QApplication::activePopupWidget();
    if (m_locked || !popup || !popup->windowHandle())
        return;
    if (xgrab::grab(popup->windowHandle()).both()) {
        m_popupGrab = true;
        return;
    }
    if (triesLeft > 0)
        QTimer::singleShot(5, this, [this, triesLeft] { grabForPopup(triesLeft - 1); });
}

bool X11Platform::eventFilter(QObject* watched, QEvent* event) {
    const bool shown = event->type() == QEvent::Show;
    if (!shown && event->type() != QEvent::Hide)
        return QObject::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow())
        return QObject::eventFilter(watched, event);
    if (m_locked && !m_lent) {
        // A window of ours appearing or going away checks the grabs and the focus as soon as the toolkit is
        // done with it (the grabs stay on the lock screen's window; the focus moves to the window on top).
        QTimer::singleShot(0, this, &X11Platform::enforceGrabs);
    } else if (!m_locked && w->windowType() == Qt::Popup) {
        if (shown) {
            QTimer::singleShot(0, this, [this] { grabForPopup(40); });
        } else if (m_popupGrab) {
            // The last pop-up menu closing lets go; one still open (a submenu's parent) takes the grabs back.
            m_popupGrab = false;
            QTimer::singleShot(0, this, [this] {
                if (m_locked)
                    return;
                if (QApplication::activePopupWidget())
                    grabForPopup(40);
                else if (!m_popupGrab)
                    xgrab::release();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// A program started through QProcess, in a session and process group of its own and, where the system
// lets the shell make one, a cgroup of its own. When its main process has ended, whatever it left running
// (ProgramLeftovers: its cgroup, its group, the orphans that came back to the shell, ProgramUser's
// processes) gets SIGTERM, then SIGKILL after two seconds, and only then is the end reported, so the lock
// returns over nothing. What outlives even that is named in a warning.
class ProcessProgram final : public RunningProgram {
  public:
    ProcessProgram(const QString& commandLine, std::optional<uid_t> programUid)
        : m_commandLine(commandLine), m_leftovers(programUid) {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.setStandardInputFile(QProcess::nullDevice());
        // Between fork and exec: nothing but system calls. The cgroup holds whatever the program starts, also
        // in a new session; a program that could not join it is still followed through the shell's tree.
        const process::ProgramCgroup* cgroup = m_leftovers.cgroup();
        m_process.setChildProcessModifier([cgroup] {
            ::setsid();
            if (cgroup)
                cgroup->joinSelf();
        });
        connect(&m_process, &QProcess::finished, this, [this] {
            markToolkitChild(m_group, false);
            endLeftovers();
        });
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart || m_failed)
                return;
            m_failed = true;
            qCWarning(lcLaunch).noquote()
                << "could not start" << m_commandLine << "-" << m_process.errorString();
            if (m_reported)
                emit finished(false);
        });
        m_leftWatch.setInterval(20);
        connect(&m_leftWatch, &QTimer::timeout, this, &ProcessProgram::checkLeftovers);
        m_endKill.setSingleShot(true);
        m_endKill.setInterval(2000);
        connect(&m_endKill, &QTimer::timeout, this, [this] {
            if (m_process.state() != QProcess::NotRunning && m_group > 0)
                ::kill(-m_group, SIGKILL);
        });
    }

    ~ProcessProgram() override { m_leftovers.release(); }

    void end() override {
        // Its end comes through QProcess::finished, which ends what is left as always.
        if (m_group <= 0 || m_process.state() == QProcess::NotRunning)
            return;
        ::kill(-m_group, SIGTERM);
        m_endKill.start();
    }

    // False when the program could not be started (already logged).
    bool start(const QString& program, const QStringList& arguments, const QString& folder,
               const std::optional<QProcessEnvironment>& environment) {
        m_process.setProgram(program);
        if (environment)
            m_process.setProcessEnvironment(*environment);
        m_process.setArguments(arguments);
        if (!folder.isEmpty())
            m_process.setWorkingDirectory(folder);
        m_process.start();
        // The answer comes as soon as the exec in the child succeeded or failed (no event loop runs).
        m_process.waitForStarted();
        m_reported = true;
        // The program leads its own session, so its group's id is its process id.
        m_group = static_cast<pid_t>(m_process.processId());
        m_leftovers.setMain(m_group);
        if (m_group > 0 && m_process.state() != QProcess::NotRunning)
            markToolkitChild(m_group, true);
        return !m_failed;
    }

  private:
    void endLeftovers() {
        if (m_leftovers.find().empty()) {
            m_leftovers.release();
            emit finished(true);
            return;
        }
        qCDebug(lcLaunch).noquote() << "ending what" << m_commandLine << "left running";
        m_leftovers.signal(SIGTERM);
        m_termSent.start();
        m_leftWatch.start();
    }

    void checkLeftovers() {
        const std::vector<pid_t> left = m_leftovers.find();
        if (left.empty()) {
            m_leftWatch.stop();
            m_leftovers.release();
            emit finished(true);
            return;
        }
        if (m_termSent.elapsed() >= 2000) {
            if (!m_killed)
                qCWarning(lcLaunch).noquote() << "killing what" << m_commandLine << "left running";
            m_killed = true;
            // Again on each round: a process forked meanwhile is caught on the next one.
            m_leftovers.signal(SIGKILL);
        }
        if (m_termSent.elapsed() >= 2500) {
            // Gone as far as signals go (a process stuck in the kernel, another account's process the shell
            // may not signal): the lock returns all the same, and says what survived.
            m_leftWatch.stop();
            qCWarning(lcLaunch).noquote()
                << "still running after" << m_commandLine << "ended:" << ProgramLeftovers::describe(left);
            emit finished(true);
        }
    }

    QProcess m_process;
    QString m_commandLine;
    ProgramLeftovers m_leftovers;
    pid_t m_group = 0;
    QTimer m_leftWatch; // while what the program left is ending
    QTimer m_endKill;   // SIGKILL for a program asked to end that stays
    QElapsedTimer m_termSent;
    bool m_killed = false;
    bool m_failed = false;
    bool m_reported = false; // start() has answered: a later failure is reported through finished()
};

// A system screen saver running in a full-screen window of ours.
class SaverProgram final : public RunningProgram {
  public:
    explicit SaverProgram(X11Platform* platform) {
        connect(&m_host, &SaverHost::ended, this, &RunningProgram::finished);
        m_host.setInputHolder([platform](QWindow* window) { return platform->holdInputFor(window); });
    }
    void start(const QString& saver, const QString& folder, const QString& programUser) {
        m_host.start(saver, folder, programUser);
    }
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
    // An unknown ProgramUser starts nothing: the program must not run as the shell's own account instead.
    const QString& user = m_conf.ProgramUser;
    if (!user.isEmpty() && !accountExists(user)) {
        qCWarning(lcLaunch).noquote() << "could not start" << commandLine << "- ProgramUser" << user
                                      << "is not an account of this system";
        return nullptr;
    }
    QString program = call.program;
    QStringList arguments = call.arguments;
    if (const QString saver = systemSaverFor(program, m_conf.SaverFolderS, folder); !saver.isEmpty()) {
        // "/s" runs it over the whole screen in a window of ours; anything else is a request to configure.
        if (!arguments.isEmpty() &&
            arguments.first().compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0) {
            // It draws in a window of ours: the lock keeps the grabs and moves them there while it runs.
            m_saverRuns = m_suspended;
            auto running = std::make_unique<SaverProgram>(this);
            m_stacking->beginRun();
            trackRun(*running);
            running->start(saver, folder, user);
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
    std::optional<QProcessEnvironment> environment;
    if (!user.isEmpty()) {
        // runuser and sudo start whatever they are given; a program that is not there must still fail to
        // start here, as it does without them.
        if (const QFileInfo fi(base, program); !fi.isFile() || !fi.isExecutable()) {
            qCWarning(lcLaunch).noquote()
                << "could not start" << commandLine << "-" << program << "is not an executable file";
            return nullptr;
        }
        QString reason;
        const auto asUser = callAsProgramUser(
            user, program, arguments,
            programUserEnvironment(QProcessEnvironment::systemEnvironment(), !xServerAdmitsUser(user)),
            ::geteuid() == 0, &reason);
        if (!asUser) {
            qCWarning(lcLaunch).noquote() << "could not start" << commandLine << "-" << reason;
            return nullptr;
        }
        program = asUser->program;
        arguments = asUser->arguments;
        environment = asUser->environment;
    }
    // The program gets the keyboard and pointer from its first moment.
    if (m_suspended)
        lendInput();
    // A dedicated ProgramUser's processes are all the program's: the shell, as root, ends them with it.
    std::optional<uid_t> programUid;
    if (!user.isEmpty() && ::geteuid() == 0)
        programUid = accountUid(user);
    auto running = std::make_unique<ProcessProgram>(commandLine, programUid);
    m_stacking->beginRun(); // before its first window can appear
    trackRun(*running);
    if (!running->start(program, arguments, folder, environment))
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
        // Started apart from the shell, it comes back to it all the same (the shell is a child subreaper).
        watchOrphans();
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
    // The type cache's update is started apart from the shell and comes back to it all the same.
    watchOrphans();
}

int X11Platform::displayDepth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

} // namespace wh
