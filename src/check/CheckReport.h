#pragma once
// The set-up check's results as a person reads them in a terminal, or as one JSON object for fleet tools.

#include "check/SetupCheck.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace wh {

// "PASS", "WARN", "FAIL".
QString checkLevelName(CheckLevel level);

// One line per check ("FAIL  data.modes             /var/lib/wardenhouse is 0755 ...  Fix: chmod 0700 ..."),
// then a line with the counts.
QString checkReportText(const std::vector<CheckResult>& results);

// {"host", "dataFolder", "config", "checks": [{"id", "level", "message", "fix"}...],
//  "summary": {"pass", "warn", "fail"}}, indented.
QByteArray checkReportJson(const std::vector<CheckResult>& results, const CheckEnvironment& env);

// 0 without a FAIL, 1 with one.
int checkExitCode(const std::vector<CheckResult>& results);

} // namespace wh
