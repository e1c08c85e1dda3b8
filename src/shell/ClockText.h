#pragma once
// The lock screen clock's texts: the time as "h:mm AM" and the date as its tooltip.

#include <QDate>
#include <QString>
#include <QTime>

namespace wh {

// "12:05 AM" just after midnight, "1:00 PM" an hour after noon.
QString clockCaption(const QTime& time);
// "Wednesday, January 31, 2001".
QString clockToolTip(const QDate& date);

} // namespace wh
