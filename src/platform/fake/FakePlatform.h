#pragma once
// A Platform that records what was asked, for tests.

#include "config/Clock.h"
#include "platform/Platform.h"

#include <QDateTime>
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
    bool runProgram(const QString& commandLine, const QString& workingFolder) override;
    void exitWindows(PowerAction action) override { powerActions.append(action); }
    void createAssociation(const QString& extension, const QString& typeName, const QString& openCommand,
                           const QString& description, const QString& iconFile, int iconIndex) override;

    bool locked = false;
    bool grabbed = false;
    int lockCount = 0;
    int unlockCount = 0;
    int suspendCount = 0;
    int resumeCount = 0;
    QWindow* cover = nullptr;
    QStringList programs;       // command lines run, in order
    QStringList workingFolders; // their working folders
    QList<PowerAction> powerActions;
    QStringList associations;                         // "ext|type|open|description|icon|index"
    bool programStarts = true;                        // what runProgram answers
    std::function<void(const QString&)> onRunProgram; // runs "during" the program
};

class FakeClock final : public Clock {
  public:
    explicit FakeClock(QDateTime t = QDateTime(QDate(2001, 1, 31), QTime(15, 7, 9))) : time(std::move(t)) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

} // namespace wh
