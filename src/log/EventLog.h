#pragma once
// usage.log: the event log writer and reader.

#include "config/AppContext.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace wh {

// The fixed text of an event code; empty for a code outside 0–25.
QString EventText(int code);
// "00" … "25" (the decimal code with a leading "0" below 10).
QString EventCodeField(int code);
// "yyyy/mm/dd hh:mm:ss AM/PM".
QString LogTimestamp(const QDateTime& when);

// The logging test: "RecordLog" read as a leading number equals 1.
bool LoggingOn(const AppContext& ctx);

// Appends one entry to AppPath + "usage.log". The text follows the fixed text for codes 7, 9, 13, 14, 20
// and 21 and is ignored otherwise. Never reports a failure.
void WriteLog(const AppContext& ctx, int code, const QString& text = {});
// WriteLog when the logging test passes.
void LogEvent(const AppContext& ctx, int code, const QString& text = {});

struct LogEntry {
    QString code;
    QString text;
    QString timestamp;
    bool operator==(const LogEntry&) const = default;
};

// Reads every entry of the log (the entries actually present, whatever the count line says). No value
// when the file cannot be read.
std::optional<std::vector<LogEntry>> ReadLog(const QString& fileName);

// Replaces the log by one holding only the count 0.
bool ResetLogFile(const AppContext& ctx);

} // namespace wh
