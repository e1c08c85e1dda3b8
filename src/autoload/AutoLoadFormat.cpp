#include "autoload/AutoLoadFormat.h"

namespace wh {

namespace {

// The number with one "0" in front for each threshold it lies below (the thresholds from the largest down).
QString padBelow(qint64 value, std::initializer_list<qint64> thresholds) {
    QString out;
    for (qint64 t : thresholds) {
        if (value < t)
            out += QLatin1Char('0');
    }
    return out + QString::number(value);
}

} // namespace

QString formatAutoLoadVersion(qint16 major, qint16 minor, qint16 revision) {
    return QLatin1Char('.') + padBelow(major, {10}) + QLatin1Char('.') + padBelow(minor, {10}) +
           QLatin1Char('.') + padBelow(revision, {1000, 100, 10});
}

QString makeDateCheckLine(qint64 dayNumber) {
    // The line carries no sign: a clock set before 30 December 1899 gives day 0.
    const QString digits = QString::number(dayNumber < 0 ? 0 : dayNumber);
    int sum = 0;
    for (QChar c : digits)
        sum += c.unicode() - u'0';
    return digits + padBelow(sum, {10});
}

bool checkDateCheckLine(const QString& line) {
    if (line.size() <= 2)
        return false;
    for (QChar c : line) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Leading zeros of the day part add nothing to the digit sum, so it is summed straight from the text
    // (no overflow however long the line is).
    int sum = 0;
    for (qsizetype i = 0; i < line.size() - 2; ++i)
        sum += line[i].unicode() - u'0';
    const int check =
        (line[line.size() - 2].unicode() - u'0') * 10 + (line[line.size() - 1].unicode() - u'0');
    return check == sum;
}

qint64 autoLoadDayNumber(const QDateTime& localTime) {
    // Whole milliseconds keep the halfway case exact: noon is day + 0.5 and goes to the even day.
    constexpr qint64 msPerDay = 86'400'000;
    const qint64 days = localTime.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    const qint64 ms = localTime.time().isValid() ? localTime.time().msecsSinceStartOfDay() : 0;
    const qint64 twice = 2 * ms;
    if (twice > msPerDay || (twice == msPerDay && (days % 2 != 0)))
        return days + 1;
    return days;
}

} // namespace wh
