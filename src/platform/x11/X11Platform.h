#pragma once
// The platform layer of the real program on Linux/X11: the lockdown by window grabs, program starts through
// QProcess, power requests to logind (or the configured commands), and the file-type registration.

#include "config/DeployConfig.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace wh {

class CoverStacking;
class EarlyCover;

class X11Platform final : public QObject, public Platform {
    Q_OBJECT
  public:
    X11Platform(const DeployConfig& conf, const QString& appPath, QObject* parent = nullptr);
    ~X11Platform() override;

    void lockShell(QWindow* cover) override;
    void unlockShell() override;
    void suspendGrab() override;
    void resumeGrab() override;
    void setGrabWindow(QWindow* window) override;
    std::unique_ptr<RunningProgram> startProgram(const QString& commandLine,
                                                 const QString& workingFolder) override;
    void exitWindows(PowerAction action) override;
    void createAssociation(const QString& extension, const QString& typeName, const QString& openCommand,
                           const QString& description, const QString& iconFile, int iconIndex) override;
    int displayDepth() const override;

    // The cover put up before the toolkit started; the first lock takes over from it.
    void adoptEarlyCover(std::unique_ptr<EarlyCover> cover);

    // Moves the grabs to a system screen saver's window while it runs (null: back to the lock screen); false
    // while they are not there yet. With no lock up, the window grabs them itself.
    bool holdInputFor(QWindow* saverWindow);

    // True while locked and both grabs are held (as far as the last attempt knows).
    bool grabsHeld() const { return m_grabsHeld; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Keeps the grabs on the window that must have them now: the cover, or a system screen saver's window
    // while one runs. Retries shortly when a grab fails (another client holds it, or the window is not
    // mapped yet); a failed grab leaves the one held before in place.
    void enforceGrabs();
    // Another client has held the keyboard or pointer for a while: the X clients that are what a program
    // left (the shell's descendants, ProgramUser's processes) are killed, the others named in a warning, and
    // the lock screen stays mapped and on top while the grabs are retried.
    void defendGrab();
    void takeOverFromEarlyCover();
    void followFocus(QWindow* grabWindow);
    void grabForPopup(int triesLeft);
    // Lets go of the grabs and lowers the lock screen for a started program.
    void lendInput();
    void setOnTop(bool onTop);

    // A started program's windows may lie above the lock until it ends; its orphans are reaped until then
    // and after, as long as any is left.
    void trackRun(RunningProgram& program);
    // Reaps the orphans that come back to the shell every second: from now while a program runs, and after
    // that until a look finds no child of the shell that is not a program's.
    void watchOrphans();

    std::unique_ptr<EarlyCover> m_early;
    std::unique_ptr<CoverStacking> m_stacking; // the cover's place in the window stack while locked
    DeployConfig m_conf;
    QString m_appPath;
    QPointer<QWindow> m_cover;
    QPointer<QWindow> m_grabWindow;
    QPointer<QWindow> m_topWindow; // the lock session's topmost window, when it has one
    bool m_locked = false;
    bool m_suspended = false; // a program was started and has not ended
    bool m_lent = false;      // the grabs are let go of for it
    bool m_saverRuns = false; // it is a system screen saver drawing in a window of ours
    QPointer<QWindow> m_saverWindow;
    bool m_popupGrab = false; // with no lock up, an open pop-up menu holds the grabs
    bool m_grabsHeld = false;
    int m_grabFailures = 0;       // attempts failed since the grabs last held
    QElapsedTimer m_failingSince; // since the first of those attempts
    bool m_defended = false;      // defendGrab() has run for this streak of failures
    QTimer m_retry;               // while a grab is missing
    QTimer m_reaper;              // orphans of the programs that ended by themselves
    int m_programsRunning = 0;    // started and not yet ended
    QTimer m_watch;               // re-asserts the grabs while locked
};

} // namespace wh
