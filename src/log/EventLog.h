#pragma once
// usage.log: the event log writer and reader.

#include "config/Services.h"
#include "log/EventCode.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace wh {

class Clock;
class Settings;
struct LogMemory;

// The fixed text of an event code.
QString eventText(EventCode code);
// True for the codes whose entry carries the caller's text after the fixed one.
bool eventTakesText(EventCode code);
// "00" … "26": the code as the file stores it.
QString eventCodeField(EventCode code);
// "yyyy/mm/dd hh:mm:ss AM/PM".
QString logTimestamp(const QDateTime& when);

// The event log of one data folder: usage.log there, stamped by the clock, written while the settings'
// logging test passes. It remembers what it last left in the file, so that while nobody else has touched
// the file an entry is appended without reading it; one instance serves the whole run.
class EventLog {
  public:
    // dataFolder ends with "/". Without settings the logging test never passes; without a clock the
    // entries carry the system time.
    EventLog(QString dataFolder, const Settings* settings, const Clock* clock);

    QString fileName() const;

    // The logging test: "RecordLog" read as a leading number equals 1.
    bool loggingOn() const;
    // Appends one entry when the logging test passes. The text follows the fixed text for
    // AdminLoginFailed, ProgramRun, ButtonAdded, ButtonEdited, UserLogin, UserLoginFailed and
    // ShellRestarted and is
    // ignored otherwise. Never reports a failure.
    void record(EventCode code, const QString& text = {}) const;
    // Appends one entry whatever the logging test says.
    void write(EventCode code, const QString& text = {}) const;
    // Replaces the log by one holding only the count 0.
    bool reset() const;

  private:
    QString m_folder;
    const Settings* m_settings;
    const Clock* m_clock;
    std::shared_ptr<LogMemory> m_memory;
};

// The run's event log.
EventLog& eventLog(const Services& ctx);

struct LogEntry {
    QString code;
    QString text;
    QString timestamp;
    bool operator==(const LogEntry&) const = default;
};

// Reads every entry of the log (the entries actually present, whatever the count line says). No value
// when the file cannot be read.
std::optional<std::vector<LogEntry>> readLog(const QString& fileName);

} // namespace wh
