/*
 * Pins down the auto-load text helpers: the fixed-width version line, the date check line that
 * ends in the day's two-digit digit sum, the check that re-reads such a line, and the day number
 * counted from 30 December 1899 with ties rounded to even. The last test joins the day number and
 * the check line.
 */
#include "autoload/AutoLoadFormat.h"

#include <gtest/gtest.h>

using namespace wh;

TEST(AutoLoadFormat, VersionLineIsElevenCharactersWithLeadingZeros) {
    struct Case {
        qint16 major, minor, revision;
        const char* line;
    };
    // Each line is a dot, two-digit major, dot, two-digit minor, dot and four-digit revision: 1 +
    // 2 + 1 + 2 + 1 + 4 = 11 characters.
    const Case cases[] = {
        {2, 0, 62, ".02.00.0062"},  {1, 2, 3, ".01.02.0003"},    {10, 10, 100, ".10.10.0100"},
        {9, 9, 999, ".09.09.0999"}, {0, 0, 1000, ".00.00.1000"}, {99, 99, 9999, ".99.99.9999"},
    };
    for (const Case& c : cases) {
        const QString line = formatAutoLoadVersion(c.major, c.minor, c.revision);
        EXPECT_EQ(line, QLatin1String(c.line)) << c.line;
        EXPECT_EQ(line.size(), 11) << c.line;
    }
}

TEST(AutoLoadFormat, DateCheckLineAppendsTwoDigitSum) {
    struct Case {
        qint64 day;
        const char* line;
    };
    // The day's digits are followed by their sum as two digits: 36922 sums 3+6+9+2+2 = 22, giving
    // 3692222; 104 sums to 5, written 05; 0 gives 0 then 00.
    const Case cases[] = {
        {36922, "3692222"}, {20100, "2010003"}, {104, "10405"}, {0, "000"}, {99999, "9999945"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeDateCheckLine(c.day), QLatin1String(c.line)) << c.day;
}

TEST(AutoLoadFormat, CheckDateCheckLine) {
    struct Case {
        const char* line;
        bool passes;
    };
    // The last two characters are the check digits and the rest is the day, which needs at least
    // one digit, so "05" fails. Signs, spaces and letters fail, and 24 day nines sum to 216.
    const Case cases[] = {
        {"3692222", true},
        {"3692223", false},
        {"2010003", true},
        {"03692222", true}, // leading zero ignored
        {"000", true},
        {"", false},
        {"0", false},
        {"00", false},
        {"05", false},
        {"36922-22", false},
        {" 3692222", false},
        {"3692222 ", false},
        {"abc", false},
        {"36a2222", false},
        {"+3692222", false},
        {"99999999999999999999999999", false},
        {"999999999999", false}, // digit sum 90 against the check digits 99
        {"9999999999999", true}, // eleven nines sum to 99
        {"9999999999990", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkDateCheckLine(QLatin1String(c.line)), c.passes) << '"' << c.line << '"';
    // Every line the writer makes passes the check.
    for (qint64 day : {0, 1, 9, 10, 36922, 45000, 99999, 123456789})
        EXPECT_TRUE(checkDateCheckLine(makeDateCheckLine(day))) << day;
}

TEST(AutoLoadFormat, DayNumberRoundsToNearestHalvesToEven) {
    struct Case {
        QDate date;
        QTime time;
        qint64 day;
    };
    // The time of day is a fraction added to the date's number: 31 January 2001 is 36922, so 15:07
    // rounds up to 36923, while noon's 36922.5 goes to the even 36922 and 1 February's 36923.5
    // goes to 36924.
    const Case cases[] = {
        {{1899, 12, 30}, {0, 0}, 0},
        {{1899, 12, 31}, {0, 0}, 1},
        {{2001, 1, 31}, {9, 30}, 36922},    // morning: the day itself
        {{2001, 1, 31}, {15, 7, 9}, 36923}, // afternoon: the next day's number
        {{2001, 1, 31}, {12, 0}, 36922},    // exact half, even neighbour below
        {{2001, 2, 1}, {12, 0}, 36924},     // exact half, even neighbour above
        {{2001, 1, 31}, {11, 59, 59, 999}, 36922},
        {{2001, 1, 31}, {12, 0, 0, 1}, 36923},
        {{2001, 1, 31}, {23, 59, 59, 999}, 36923},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoLoadDayNumber(QDateTime(c.date, c.time)), c.day)
            << c.date.toString().toStdString() << ' ' << c.time.toString().toStdString();
    // 8:00 rounds down to 36922, whose line is 3692222.
    EXPECT_EQ(makeDateCheckLine(autoLoadDayNumber(QDateTime(QDate(2001, 1, 31), QTime(8, 0)))),
              QLatin1String("3692222"));
}
