#pragma once
// The auto-load file's version line and date-and-checksum line, and the fixed texts of its layout.

#include <QDateTime>
#include <QString>

namespace wh {

// ".02.00.0062" for version 2.0 revision 62.
QString formatAutoLoadVersion(qint16 major, qint16 minor, qint16 revision);
// The day number D followed by the two-digit sum of its digits ("3692222").
QString makeDateCheckLine(qint64 dayNumber);
// True when the line is made of digits, is longer than two characters and its last two digits equal the
// digit sum of the rest.
bool checkDateCheckLine(const QString& line);
// Days since 30 December 1899 with the time of day as fraction, rounded to the nearest whole number
// (halves to even).
qint64 autoLoadDayNumber(const QDateTime& localTime);

inline constexpr const char* AutoLoadFileName = "autoload.whd";
inline constexpr const char* AutoLoadHeaderSettings = "[Registry Settings]";
inline constexpr const char* AutoLoadHeaderTitle = "[Title Registry Settings]";
inline constexpr const char* AutoLoadHeaderButtons = "[Button List]";
inline constexpr const char* AutoLoadHeaderUsers = "[User List]";
inline constexpr const char* AutoLoadNone = "***None***";

} // namespace wh
