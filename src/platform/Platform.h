#pragma once
// Every Linux-specific call of the program goes through this interface: the X11 implementation
// (platform/x11) in the program, a recording fake (platform/fake) in tests.

#include "platform/RunningProgram.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWindow;

namespace wh {

enum class PowerAction { Shutdown, Restart };

class Platform {
  public:
    virtual ~Platform() = default;

    // LockShell: the cover window stays on top over the whole virtual screen with the keyboard and
    // pointer grabbed (retried until the grabs hold). UnlockShell releases both.
    virtual void lockShell(QWindow* cover) = 0;
    virtual void unlockShell() = 0;
    // While a started program runs, the lock screen lets go of the keyboard so the program's windows
    // get the keys, and takes it back afterwards. Only acts while locked.
    virtual void suspendGrab() = 0;
    virtual void resumeGrab() = 0;
    // The window of ours on top of the lock, which has the focus (and the keys) while it is shown (null:
    // none; the focus then goes to a modal window of ours, else the cover). The grabs stay on the cover.
    virtual void setGrabWindow(QWindow* window) = 0;

    // Starts a command line (double quotes group words, no shell) in the given working folder, in a process
    // group of its own, and returns at once: the program reports its end through the object returned.
    // Null when the program could not be started.
    virtual std::unique_ptr<RunningProgram> startProgram(const QString& commandLine,
                                                         const QString& workingFolder) = 0;

    // Shut down or restart the computer; the result is not awaited.
    virtual void exitWindows(PowerAction action) = 0;

    // Registers the auto-load file type (freedesktop shared-mime-info). Silent on failure.
    virtual void createAssociation(const QString& extension, const QString& typeName,
                                   const QString& openCommand, const QString& description,
                                   const QString& iconFile, int iconIndex) = 0;

    // Bits per pixel of the display (the gradient needs more than 8).
    virtual int displayDepth() const = 0;
};

} // namespace wh
