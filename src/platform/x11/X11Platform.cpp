#include "platform/x11/X11Platform.h"

#include "platform/FileTypeRegistration.h"

#include "platform/x11/CommandLine.h"
#include "platform/x11/EarlyCover.h"
#include "platform/x11/SaverHost.h"
#include "platform/x11/XFocus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include "platform/FileTypeRegistration.h"

namespace wh {

X11Platform::X11Platform(const DeployConfig& conf, const QString& appPath, QObject* parent)
    : QObject(parent), m_conf(conf), m_appPath(appPath) {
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
    if (m_grabWindow) {
        m_grabWindow->setKeyboardGrabEnabled(false);
        m_grabWindow->setMouseGrabEnabled(false);
    }
    m_grabWindow = nullptr;
    m_grabsHeld = false;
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
    // The program's windows must be able to come up above the lock screen.
    setOnTop(false);
    if (m_cover)
        m_cover->lower();
    // Without a window manager nobody gives the program's window the focus: let it follow the pointer.
    focusFollowsPointer();
}

void X11Platform::resumeGrab() {
    if (!m_locked || !m_suspended)
        return;
    m_suspended = false;
    setOnTop(true);
    if (m_cover) {
        m_cover->raise();
        m_cover->requestActivate();
    }
    m_watch.start();
    enforceGrabs();
}

void X11Platform::enforceGrabs() {
    if (!m_locked || m_suspended || !m_cover)
        return;
    // A pop-up menu holds the grabs itself while it is open (they stay with this program).
    if (QApplication::activePopupWidget())
        return;
    QWindow* target = QGuiApplication::modalWindow();
    if (!target || !target->isVisible())
        target = m_cover;
    const bool keyboard = target->setKeyboardGrabEnabled(true);
    const bool pointer = target->setMouseGrabEnabled(true);
    m_grabWindow = target;
    m_grabsHeld = keyboard && pointer;
    if (m_grabsHeld)
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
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

bool X11Platform::runProgram(const QString& commandLine, const QString& workingFolder) {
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
    if (call.program.isEmpty())
        return false;
    QString program = call.program;
    QStringList arguments = call.arguments;
    if (const QString saver = systemSaverFor(program, m_conf.SaverFolderS, folder); !saver.isEmpty()) {
        // "/s" runs it over the whole screen in a window of ours; anything else is a request to configure.
        if (!arguments.isEmpty() &&
            arguments.first().compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0) {
            SaverHost host;
            return host.run(saver, folder);
        }
        program = QStandardPaths::findExecutable(QStringLiteral("xscreensaver-settings"));
        if (program.isEmpty())
            return false;
        arguments.clear();
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());

    bool started = true;
    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            started = false;
        if (error == QProcess::FailedToStart || error == QProcess::Crashed)
            loop.quit();
    });
    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        return false;
    loop.exec();
    return started;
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
        QCoreApplication::exit(0);
        return;
    }
    const QString command = shutdown ? m_conf.ShutdownCommand : m_conf.RestartCommand;
    if (!command.trimmed().isEmpty()) {
        const QStringList words = QProcess::splitCommand(command);
        if (!words.isEmpty())
            QProcess::startDetached(words.first(), words.mid(1));
        return;
    }
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (manager.isValid())
        manager.asyncCall(shutdown ? QStringLiteral("PowerOff") : QStringLiteral("Reboot"), true);
}

void X11Platform::createAssociation(const QString& extension, const QString& typeName,
                                    const QString& openCommand, const QString& description,
                                    const QString& iconFile, int iconIndex) {
    registerFileType(extension, typeName, openCommand, description, iconFile, static_cast<qint16>(iconIndex));
}

} // namespace wh
