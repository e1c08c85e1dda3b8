#pragma once
// A Platform that records what was asked, for tests.

#include "config/Clock.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace wh {

class FakePlatform final : public Platform {
  public:
    void lockShell(QWindow* cover) override;
    void unlockShell() override;
    void suspendGrab() override {
        ++suspendCount;
        grabbed = false;
    }
    void resumeGrab() override {
        ++resumeCount;
        grabbed = locked;
    }
    void setGrabWindow(QWindow* window) override { grabWindow = window; }
    std::unique_ptr<RunningProgram> startProgram(const QString& commandLine,
                                                 const QString& workingFolder) override;
    // Ends every program still running (those kept running by holdPrograms).
    void finishPrograms();
    void exitWindows(PowerAction action) override { powerActions.append(action); }
    void createAssociation(const QString& extension, const QString& typeName, const QString& openCommand,
                           const QString& description, const QString& iconFile, int iconIndex) override;
    int displayDepth() const override { return depth; }

    int depth = 32;
    bool locked = false;
    bool grabbed = false;
    int lockCount = 0;
    int unlockCount = 0;
    int suspendCount = 0;
    int resumeCount = 0;
    int endRequests = 0; // programs asked to end (RunningProgram::end)
    QWindow* cover = nullptr;
    QWindow* grabWindow = nullptr; // the window the grabs follow, above the cover
    QStringList programs;          // command lines run, in order
    QStringList workingFolders;    // their working folders
    QList<PowerAction> powerActions;
    QStringList associations;                         // "ext|type|open|description|icon|index"
    bool programStarts = true;                        // false: startProgram answers null
    bool holdPrograms = false;                        // true: programs run until finishPrograms()
    std::function<void(const QString&)> onRunProgram; // runs as the program starts
    QList<QPointer<RunningProgram>> running;          // programs started and not ended
};

class FakeClock final : public Clock {
  public:
    explicit FakeClock(QDateTime t = QDateTime(QDate(2001, 1, 31), QTime(15, 7, 9))) : time(std::move(t)) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

} // namespace wh
