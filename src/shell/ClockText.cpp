/*
 * Turns a time into the lock screen clock's 12-hour caption, and a date into a long date in fixed
 * US English whatever the system locale.
 */
#include "shell/ClockText.h"

#include <QLocale>

namespace wh {

QString clockCaption(const QTime& time) {
    const int hour = time.hour();
    QString hourText;
    QString suffix;
    // Hour 0 reads as 12 AM and hour 12 as 12 PM; later hours drop 12, so 13:05 gives "1:05 PM".
    if (hour == 0) {
        hourText = QStringLiteral("12");
        suffix = QStringLiteral(" AM");
    } else if (hour < 12) {
        hourText = QString::number(hour);
        suffix = QStringLiteral(" AM");
    } else if (hour == 12) {
        hourText = QStringLiteral("12");
        suffix = QStringLiteral(" PM");
    } else {
        hourText = QString::number(hour - 12);
        suffix = QStringLiteral(" PM");
    }
    // Minutes are padded to two digits, so 9:05 gives "9:05 AM".
    return hourText + QLatin1Char(':') + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           suffix;
}

QString clockToolTip(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date, QStringLiteral("dddd, MMMM dd, yyyy"));
}

} // namespace wh
