/*
 * Turns one list of check results into three outputs: an aligned plain-text report, an indented
 * JSON document and a process exit code. The text and the JSON both end in pass, warn and fail
 * counts taken through the same counting helper, so their numbers agree. The JSON also carries the
 * host name, the data folder and the config path from the environment.
 */
#include "check/CheckReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <algorithm>

namespace wh {

QString checkLevelName(CheckLevel level) {
    switch (level) {
    case CheckLevel::Pass:
        return QStringLiteral("PASS");
    case CheckLevel::Warn:
        return QStringLiteral("WARN");
    case CheckLevel::Fail:
        return QStringLiteral("FAIL");
    }
    // A level outside the three enumerators gives an empty name.
    return {};
}

namespace {

qsizetype countOf(const std::vector<CheckResult>& results, CheckLevel level) {
    return std::count_if(results.begin(), results.end(),
                         [level](const CheckResult& r) { return r.level == level; });
}

} // namespace

QString checkReportText(const std::vector<CheckResult>& results) {
    // The longest id sets the column width, so every message starts at the same place: ids "db"
    // and "config" pad "db" to six characters.
    qsizetype width = 0;
    for (const CheckResult& r : results)
        width = std::max(width, r.id.size());
    QString text;
    for (const CheckResult& r : results) {
        text += checkLevelName(r.level) + QStringLiteral("  ") + r.id.leftJustified(width) +
                QStringLiteral("  ") + r.message;
        // The text leaves out an empty fix, while the JSON always has a "fix" field, empty or not.
        if (!r.fix.isEmpty())
            text += QStringLiteral("  Fix: ") + r.fix;
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("%1 passed, %2 warnings, %3 failed\n")
                .arg(countOf(results, CheckLevel::Pass))
                .arg(countOf(results, CheckLevel::Warn))
                .arg(countOf(results, CheckLevel::Fail));
    return text;
}

QByteArray checkReportJson(const std::vector<CheckResult>& results, const CheckEnvironment& env) {
    QJsonArray checks;
    for (const CheckResult& r : results) {
        checks.append(QJsonObject{{QStringLiteral("id"), r.id},
                                  {QStringLiteral("level"), checkLevelName(r.level)},
                                  {QStringLiteral("message"), r.message},
                                  {QStringLiteral("fix"), r.fix}});
    }
    const QJsonObject summary{
        {QStringLiteral("pass"), static_cast<qint64>(countOf(results, CheckLevel::Pass))},
        {QStringLiteral("warn"), static_cast<qint64>(countOf(results, CheckLevel::Warn))},
        {QStringLiteral("fail"), static_cast<qint64>(countOf(results, CheckLevel::Fail))}};
    const QJsonObject report{{QStringLiteral("host"), QSysInfo::machineHostName()},
                             {QStringLiteral("dataFolder"), env.dataFolder},
                             {QStringLiteral("config"), env.configFile},
                             {QStringLiteral("checks"), checks},
                             {QStringLiteral("summary"), summary}};
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

int checkExitCode(const std::vector<CheckResult>& results) {
    // Only failures set the code: warnings alone still give 0, and an empty list gives 0.
    return countOf(results, CheckLevel::Fail) > 0 ? 1 : 0;
}

} // namespace wh
