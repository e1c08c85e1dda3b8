#pragma once
// Starting programs (buttons, the command window, screen savers, the settings dialog's saver preview) without
// waiting for them: start() returns at once and finished() reports the end. While a program runs the
// keyboard and pointer are lent to it (GrabHandover) and taken back the moment it ends.

#include <QObject>
#include <QString>

#include <memory>

namespace wh {

class GrabHandover;
class Platform;
class RunningProgram;

// The folder a button's program runs in: the path up to and including its last "/", or dataFolder when the
// path has none.
QString programFolder(const QString& path, const QString& appPath);

class ProgramLauncher final : public QObject {
    Q_OBJECT
  public:
    explicit ProgramLauncher(Platform* platform, QObject* parent = nullptr);
    ~ProgramLauncher() override;

    // Who has the keyboard and pointer while the program runs: the program (a button's program, the command
    // window), or the lock, which keeps them (screen savers: the input the shell sees ends them).
    enum class Input { LentToProgram, KeptByLock };

    // Starts a command line (no shell; double quotes group words) in the given working folder. False when
    // it could not be started (or one is still running); finished(false) has then been emitted already.
    bool start(const QString& commandLine, const QString& workingFolder, Input input = Input::LentToProgram);
    bool isRunning() const { return m_program != nullptr; }
    // Asks the running program to end; finished() follows. Nothing happens when none runs.
    void stop();

  signals:
    // The program has ended (started false: it never started); the grabs are back.
    void finished(bool started);

  private:
    void onProgramFinished(bool started);

    Platform* m_platform;
    std::unique_ptr<GrabHandover> m_handover;
    std::unique_ptr<RunningProgram> m_program;
};

} // namespace wh
