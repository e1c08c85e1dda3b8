#pragma once
// `wardenhouse --check`: an audit of a deployed machine, one result per check, each with a stable id, a
// level, what was found and how to put it right. It reads files, /proc and (when it is given one) the X
// server; it changes nothing. Every path it reads hangs off the environment, so tests build a machine of
// their own in a temporary folder.

#include "platform/DisplayProbe.h"
#include "platform/ProgramUser.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace wh {

enum class CheckLevel { Pass, Warn, Fail };

struct CheckResult {
    QString id; // "data.modes"
    CheckLevel level = CheckLevel::Pass;
    QString message; // what was found, one line
    QString fix;     // what to do, one line; "" for a pass
};

struct CheckEnvironment {
    QString dataFolder; // ends with "/"
    QString configFile;
    // Where /etc/X11, /usr/share/X11 and /etc/default/keyboard are looked for ("/" on the machine).
    QString rootFolder = QStringLiteral("/");
    QString procFolder = QStringLiteral("/proc");
    // Who alone may write the configuration file and its folder: root.
    unsigned administratorUid = 0;
    // The running X server; none without a display, and displayMissing says why ("no display").
    const DisplayProbe* display = nullptr;
    QString displayMissing = QStringLiteral("no display");
    // The system's accounts.
    std::function<std::optional<Account>(const QString&)> accountByName = wh::accountByName;
    std::function<std::optional<Account>(unsigned)> accountByUid = wh::accountByUid;
};

// Every check, in the order the report lists them.
std::vector<CheckResult> runSetupCheck(const CheckEnvironment& env);

} // namespace wh
