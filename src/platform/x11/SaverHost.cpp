/*
 * Shows a black, full-screen window and runs a saver program in an X child window of its own.
 * start() shows the window and polls every 10 ms until it is exposed, or for at most 2 s. launch()
 * then holds input, creates the drawing window on a second connection, and starts the program in
 * its own process group and cgroup. A key or a pointer movement leads to onActivity(), which sends
 * SIGTERM to the group and arms a 3 s SIGKILL. The process's end then runs finish(), which clears
 * the leftovers, releases input, destroys the drawing window, hides the widget and emits ended().
 * m_running and m_ending gate which of these steps may run.
 */
#include "platform/x11/SaverHost.h"

#include "config/LogCategories.h"
#include "platform/ProgramLeftovers.h"
#include "platform/ProgramUser.h"
#include "platform/x11/XAccess.h"
#include "platform/x11/XGrab.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace wh {

// The window is frameless, stays on top and bypasses the window manager.
SaverHost::SaverHost()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint) {
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("SaverHost"));
    setWindowTitle(QStringLiteral("Wardenhouse - Screen Saver"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
    m_exposure.setInterval(10);
    connect(&m_exposure, &QTimer::timeout, this, &SaverHost::onExposureCheck);
    m_grabRetry.setInterval(10);
    connect(&m_grabRetry, &QTimer::timeout, this, [this] { holdInput(true); });
    // A one-shot 3 s SIGKILL for the whole group, sent only once a group is known.
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(3000);
    connect(&m_killTimer, &QTimer::timeout, this, [this] {
        if (m_group > 0)
            ::kill(-m_group, SIGKILL);
    });
    connect(this, &SaverHost::activity, this, &SaverHost::onActivity);
    // finish() runs here only after onActivity() asked the program to end. A saver that exits by
    // itself leaves the window up until the next key or movement, when onActivity() finds it not
    // running and finishes at once.
    connect(&m_process, &QProcess::finished, this, [this] {
        if (m_ending)
            finish(true);
    });
}

SaverHost::~SaverHost() {
    // A saver still running when its window goes is ended with whatever it started.
    if (m_group > 0 && m_process.state() != QProcess::NotRunning) {
        m_process.disconnect(this);
        ::kill(-m_group, SIGKILL);
        m_process.waitForFinished(1000);
    }
    if (m_leftovers && m_leftovers->cgroup())
        m_leftovers->cgroup()->signalAll(SIGKILL);
    holdInput(false);
    destroyDrawingWindow();
}

void SaverHost::keyPressEvent(QKeyEvent* event) {
    event->accept();
    emit activity();
}

void SaverHost::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Only a position away from the one recorded at launch counts, so a motion event at the
    // starting spot does not end the saver.
    if (event->globalPosition().toPoint() != m_startPointer)
        emit activity();
}

void SaverHost::closeEvent(QCloseEvent* event) {
    // Only a key or the mouse ends the saver.
    if (m_running)
        event->ignore();
}

// With a holder, the grab is delegated (null hands it back); otherwise xgrab grabs directly. The
// clock starts only when no retry series runs, so the 1000 ms limit covers the whole series.
void SaverHost::holdInput(bool on) {
    QWindow* w = windowHandle();
    if (!w)
        return;
    if (!on) {
        m_grabRetry.stop();
        if (m_inputHolder)
            m_inputHolder(nullptr);
        else
            xgrab::release();
        return;
    }
    if (!m_grabRetry.isActive())
        m_grabClock.start();
    // Retried until the window is on screen and the grabs hold (briefly: the screen is covered anyway).
    const bool held = m_inputHolder ? m_inputHolder(w) : xgrab::grab(w).both();
    if (held || m_grabClock.elapsed() > 1000) {
        if (!held)
            qCWarning(lcLock).noquote()
                << "the screen saver window" << m_program << "could not grab the keyboard and pointer in 1 s";
        m_grabRetry.stop();
    } else if (!m_grabRetry.isActive()) {
        m_grabRetry.start();
    }
}

// winId() makes the widget native, and the drawing window is its child, at least 1×1. With no
// second connection, the widget's own id is used instead.
unsigned long SaverHost::createDrawingWindow() {
    ::Display* d = XOpenDisplay(nullptr);
    if (!d)
        return static_cast<unsigned long>(winId());
    m_display = d;
    const int screen = DefaultScreen(d);
    const unsigned long black = BlackPixel(d, screen);
    m_drawing =
        XCreateSimpleWindow(d, static_cast<::Window>(winId()), 0, 0, static_cast<unsigned>(qMax(1, width())),
                            static_cast<unsigned>(qMax(1, height())), 0, black, black);
    XMapWindow(d, m_drawing);
    // The window exists on the server before its id reaches the program.
    XSync(d, False);
    return m_drawing;
}

// Clears both members, so a second call does nothing.
void SaverHost::destroyDrawingWindow() {
    auto* d = static_cast<::Display*>(m_display);
    if (!d)
        return;
    if (m_drawing)
        XDestroyWindow(d, m_drawing);
    XCloseDisplay(d);
    m_display = nullptr;
    m_drawing = 0;
}

void SaverHost::start(const QString& program, const QString& workingFolder, const QString& programUser) {
    m_program = program;
    m_workingFolder = workingFolder;
    m_programUser = programUser;
    const QScreen* s = QGuiApplication::primaryScreen();
    setGeometry(s ? s->virtualGeometry() : QRect(0, 0, 640, 480));
    show();
    raise();
    activateWindow();
    m_exposureClock.start();
    m_exposure.start();
    // An already exposed window launches now, without waiting for the first tick.
    onExposureCheck();
}

void SaverHost::onExposureCheck() {
    // The saver starts once the window is on screen, or after two seconds whatever it shows.
    if (!m_exposure.isActive())
        return;
    // Waits while the window is not exposed and no more than 2000 ms have passed.
    if (!(windowHandle() && windowHandle()->isExposed()) && m_exposureClock.elapsed() <= 2000)
        return;
    m_exposure.stop();
    launch();
}

void SaverHost::launch() {
    holdInput(true);
    m_startPointer = QCursor::pos();
    // The id is written in hex: 4194305 becomes "0x400001".
    const QString id = QStringLiteral("0x%1").arg(createDrawingWindow(), 0, 16);

    QString program = m_program;
    QStringList arguments{QStringLiteral("--window-id"), id};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!m_programUser.isEmpty()) {
        QString reason;
        const auto asUser = callAsProgramUser(m_programUser, program, arguments,
                                              programUserEnvironment(env, !xServerAdmitsUser(m_programUser)),
                                              ::geteuid() == 0, &reason);
        if (!asUser) {
            qCWarning(lcLaunch).noquote() << "screen saver" << m_program << "could not be started:" << reason;
            finish(false);
            return;
        }
        program = asUser->program;
        arguments = asUser->arguments;
        env = asUser->environment;
    }
    // Inserted after any account wrapping, so the variable is in whichever environment is used.
    env.insert(QStringLiteral("XSCREENSAVER_WINDOW"), id);
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessEnvironment(env);
    if (!m_workingFolder.isEmpty())
        m_process.setWorkingDirectory(m_workingFolder);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so that ending it ends whatever it started too.
    // A cgroup of its own holds whatever it starts, also in a new session.
    m_leftovers = std::make_shared<ProgramLeftovers>(std::nullopt);
    const process::ProgramCgroup* cgroup = m_leftovers->cgroup();
    m_process.setChildProcessModifier([cgroup] {
        ::setpgid(0, 0);
        if (cgroup)
            cgroup->joinSelf();
    });
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        qCWarning(lcLaunch).noquote()
            << "screen saver" << m_program << "could not be started:" << m_process.errorString();
        finish(false);
        return;
    }
    m_group = static_cast<pid_t>(m_process.processId());
    // The toolkit reaps it; what it leaves is reaped with the shell's orphans.
    markToolkitChild(m_group, true);
    connect(
        &m_process, &QProcess::finished, this, [pid = m_group] { markToolkitChild(pid, false); },
        Qt::SingleShotConnection);
    // From here on, closeEvent refuses to close the window.
    m_running = true;
}

void SaverHost::onActivity() {
    if (!m_running || m_ending)
        return;
    m_running = false;
    m_ending = true;
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(-m_group, SIGTERM);
        m_killTimer.start();
        return; // finish() follows the process's end
    }
    finish(true);
}

// std::exchange makes the cleanup happen once. The lambdas' copies keep the leftovers alive:
// SIGTERM now, SIGKILL at 2000 ms, a check for survivors at 2500 ms, then release. The started
// flag is false only on launch failures.
void SaverHost::finish(bool started) {
    m_killTimer.stop();
    // The program is gone; what it left behind goes too: SIGTERM now, SIGKILL two seconds later.
    if (m_group > 0)
        ::kill(-m_group, SIGTERM);
    // Its cgroup holds only what the saver started (a program started meanwhile has its own): what is
    // still in it two seconds later is killed.
    if (auto leftovers = std::exchange(m_leftovers, nullptr); leftovers && leftovers->cgroup()) {
        leftovers->cgroup()->signalAll(SIGTERM);
        QTimer::singleShot(2000, [leftovers] {
            leftovers->cgroup()->signalAll(SIGKILL);
            QTimer::singleShot(500, [leftovers] {
                if (const auto left = leftovers->cgroup()->members(); !left.empty())
                    qCWarning(lcLaunch).noquote()
                        << "still running after a screen saver ended:" << ProgramLeftovers::describe(left);
                leftovers->release();
            });
        });
    }
    m_group = 0;
    m_running = false;
    holdInput(false);
    destroyDrawingWindow();
    hide();
    emit ended(started);
}

} // namespace wh
