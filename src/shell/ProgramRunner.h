#pragma once
// ProgramRunner: runs the programs and the screen savers the lock screen starts. While a program runs the
// screen takes no input (what arrives is dropped, not kept for later) and its idle timer waits. A screen
// saver runs with the keyboard and pointer kept by the lock: a key, a click or a mouse movement that reaches
// the shell ends it.

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

namespace wh {

class LockScreen;
class ProgramLauncher;

class ProgramRunner final : public QObject {
    Q_OBJECT
  public:
    explicit ProgramRunner(LockScreen& screen);

    ProgramLauncher* launcher() const { return m_launcher; }
    bool isRunning() const;

    // Starts a program; afterwards runs once it has ended (or failed to start).
    void run(const QString& commandLine, const QString& workingFolder, std::function<void()> afterwards = {});
    // Runs the saver "ScreenSaverPath" names (events 18 and 19 around it) and starts the idle count anew.
    void runScreenSaver(const QString& saver);

  signals:
    // A program or a saver program started (true) or ended (false).
    void runningChanged(bool running);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void start(const QString& commandLine, const QString& workingFolder, bool saver,
               std::function<void()> afterwards);
    void onFinished();

    LockScreen& m_screen;
    ProgramLauncher* m_launcher;
    std::function<void()> m_afterProgram; // what follows the running program's end
    bool m_timerWasActive = false;
    bool m_saverRunning = false; // input ends the running program
    QPoint m_saverPointer;       // where the pointer was when the saver started
    int m_dropRelease = 0;       // the release of the press that ended a saver (a QEvent::Type), kept away
                                 // from the screen even after the saver has gone
};

} // namespace wh
