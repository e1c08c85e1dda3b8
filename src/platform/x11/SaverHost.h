#pragma once
// The full-screen window a system screen saver program draws in: black, pointer hidden, keyboard and
// pointer held, ended by a key or a mouse movement. It is out of the window manager's hands (no action of
// the window manager hides it) and modal, so that the lock's own grab, when the lock is up, sits on it.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <sys/types.h>

namespace wh {

class ProgramLeftovers;

class SaverHost final : public QWidget {
    Q_OBJECT
  public:
    SaverHost();
    ~SaverHost() override;

    // Shows the window and, once it is on screen, runs the saver program in it until a key or a mouse
    // movement, then ends it (SIGTERM to its process group, SIGKILL when it does not go). Returns at once;
    // ended() reports the end, with started false when the program could not be started. A programUser
    // runs it as that account.
    void start(const QString& program, const QString& workingFolder, const QString& programUser = {});

    // Who moves the keyboard and pointer to this window (and, given null, back to where they were): the lock
    // keeps its one grab and lends it here. Without one, this window grabs them itself.
    using InputHolder = std::function<bool(QWindow*)>;
    void setInputHolder(InputHolder holder) { m_inputHolder = std::move(holder); }
    // Ends the saver as a key would.
    void stop() { onActivity(); }

  signals:
    void activity();
    void ended(bool started);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // An X window of its own inside this one, for the saver program to draw in (so that the program's
    // choice of events never collides with ours).
    unsigned long createDrawingWindow();
    void destroyDrawingWindow();
    void holdInput(bool on);
    void onExposureCheck();
    void launch();
    void onActivity();
    void finish(bool started);

    QString m_program;
    QString m_workingFolder;
    QString m_programUser;
    QProcess m_process;
    pid_t m_group = 0;
    // What the saver may leave (its cgroup, the orphans that came back to the shell), from its start on.
    std::shared_ptr<ProgramLeftovers> m_leftovers;
    QTimer m_exposure; // polls until the window is on screen
    QElapsedTimer m_exposureClock;
    QTimer m_grabRetry; // until the saver window holds the keyboard and pointer
    QElapsedTimer m_grabClock;
    QTimer m_killTimer; // SIGKILL for a saver that does not go on SIGTERM
    bool m_ending = false;
    InputHolder m_inputHolder;

    void* m_display = nullptr;
    unsigned long m_drawing = 0;
    QPoint m_startPointer;
    bool m_running = false;
};

} // namespace wh
