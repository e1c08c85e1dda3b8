#pragma once
// ProgramRunner: runs the programs and the screen savers the lock screen starts. While a program runs the
// screen takes no input (what arrives is dropped, not kept for later) and its idle timer waits.

#include <QObject>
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

    // Starts a program; afterwards runs once it has ended (or failed to start).
    void run(const QString& commandLine, const QString& workingFolder, std::function<void()> afterwards = {});
    // Runs the saver "ScreenSaverPath" names (events 18 and 19 around it) and starts the idle count anew.
    void runScreenSaver(const QString& saver);

  private:
    void onFinished();

    LockScreen& m_screen;
    ProgramLauncher* m_launcher;
    std::function<void()> m_afterProgram; // what follows the running program's end
    bool m_timerWasActive = false;
};

} // namespace wh
