#pragma once
// usage.log: the event log writer and reader.

#include "config/AppContext.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace wh {

// The fixed text of an event code; empty for a code outside 0–25.
QString eventText(int code);
// "00" … "25" (the decimal code with a leading "0" below 10).
QString eventCodeField(int code);
// "yyyy/mm/dd hh:mm:ss AM/PM".
QString logTimestamp(const QDateTime& when);

// The logging test: "RecordLog" read as a leading number equals 1.
bool loggingOn(const AppContext& ctx);

// Appends one entry to AppPath + "usage.log". The text follows the fixed text for codes 7, 9, 13, 14, 20
// and 21 and is ignored otherwise. Never reports a failure.
void writeLog(const AppContext& ctx, int code, const QString& text = {});
// WriteLog when the logging test passes.
void logEvent(const AppContext& ctx, int code, const QString& text = {});

struct LogEntry {
    QString code;
    QString text;
    QString timestamp;
    bool operator==(const LogEntry&) const = default;
};

// Reads every entry of the log (the entries actually present, whatever the count line says). No value
// when the file cannot be read.
std::optional<std::vector<LogEntry>> readLog(const QString& fileName);

// Replaces the log by one holding only the count 0.
bool resetLogFile(const AppContext& ctx);

} // namespace wh
