#include "platform/x11/SaverHost.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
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

namespace {
// Processes events until the condition holds or the time is up.
template <typename Condition> bool WaitUntil(Condition done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
} // namespace

SaverHost::SaverHost() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SaverHost"));
    setWindowTitle(QStringLiteral("Wardenhouse - Screen Saver"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
}

SaverHost::~SaverHost() {
    holdInput(false);
    destroyDrawingWindow();
}

void SaverHost::keyPressEvent(QKeyEvent* event) {
    event->accept();
    emit activity();
}

void SaverHost::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (event->globalPosition().toPoint() != m_startPointer)
        emit activity();
}

void SaverHost::closeEvent(QCloseEvent* event) {
    // Only a key or the mouse ends the saver.
    if (m_running)
        event->ignore();
}

void SaverHost::holdInput(bool on) {
    QWindow* w = windowHandle();
    if (!w)
        return;
    if (!on) {
        w->setKeyboardGrabEnabled(false);
        w->setMouseGrabEnabled(false);
        return;
    }
    // Retried until the window is on screen and the grabs hold (briefly: the screen is covered anyway).
    WaitUntil([w] { return w->setKeyboardGrabEnabled(true) && w->setMouseGrabEnabled(true); }, 1000);
}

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
    XSync(d, False);
    return m_drawing;
}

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

bool SaverHost::run(const QString& program, const QString& workingFolder) {
    const QScreen* s = QGuiApplication::primaryScreen();
    setGeometry(s ? s->virtualGeometry() : QRect(0, 0, 640, 480));
    show();
    raise();
    activateWindow();
    WaitUntil([this] { return windowHandle() && windowHandle()->isExposed(); }, 2000);
    holdInput(true);
    m_startPointer = QCursor::pos();
    const QString id = QStringLiteral("0x%1").arg(createDrawingWindow(), 0, 16);

    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("--window-id"), id});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XSCREENSAVER_WINDOW"), id);
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so that ending it ends whatever it started too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted(5000)) {
        hide();
        return false;
    }
    const pid_t group = static_cast<pid_t>(process.processId());

    m_running = true;
    QEventLoop loop;
    connect(this, &SaverHost::activity, &loop, &QEventLoop::quit);
    loop.exec();
    m_running = false;

    if (process.state() != QProcess::NotRunning) {
        ::kill(-group, SIGTERM);
        if (!WaitUntil([&process] { return process.state() == QProcess::NotRunning; }, 3000)) {
            ::kill(-group, SIGKILL);
            process.waitForFinished(1000);
        }
    } else {
        // The program is gone; what it left behind in its group goes too.
        ::kill(-group, SIGTERM);
    }
    holdInput(false);
    destroyDrawingWindow();
    hide();
    return true;
}

} // namespace wh
