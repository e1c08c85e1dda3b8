// Item files, users.lst and the password scrambler.
#include "config/ButtonModel.h"
#include "config/ItemFile.h"
#include "config/PasswordScrambler.h"
#include "config/SettingsStore.h"
#include "config/UserList.h"

#include "../../support/TempContext.h"

#include <QFile>

#include <limits>

#include <gtest/gtest.h>

using namespace wh;
using wh::test::TempContext;

// A quoted item ends at its closing quote, and the rest of its field up to the comma or line end
// is dropped ("trailing"). A bare item ends at a comma and is trimmed. An empty line reads as 0 as
// a number, and "" reads as empty text. Past the end, every read gives no value.
TEST(ItemReader, ReadsQuotedBareNumbersAndEmptyLines) {
    ItemReader r(QByteArrayLiteral("\"a, b\" trailing,next\r\n  bare , x\r\n\r\n 27 \r\n-5 \r\n\"\"\r\n"));
    EXPECT_EQ(r.readText(), QStringLiteral("a, b"));
    EXPECT_EQ(r.readText(), QStringLiteral("next"));
    EXPECT_EQ(r.readText(), QStringLiteral("bare"));
    EXPECT_EQ(r.readText(), QStringLiteral("x"));
    EXPECT_EQ(r.readNumber(), 0.0); // empty line
    EXPECT_EQ(r.readInteger(), 27);
    EXPECT_EQ(r.readInteger(), -5);
    EXPECT_EQ(r.readText(), QString());
    EXPECT_EQ(r.readText(), std::nullopt); // past the end
    EXPECT_EQ(r.readInteger(), std::nullopt);
}

// A count far beyond any integer is out of range, not a wrapped value (nor undefined behaviour).
TEST(ItemReader, HugeNumbersAreOutOfRange) {
    // readInteger gives no value for anything outside 16 bits, but 32767.4 rounds down into range.
    // roundHalfEven clamps to the qint64 limits instead of overflowing.
    ItemReader r(QByteArrayLiteral("1e48\r\n-1e48\r\n1e308\r\n32767.4\r\n"));
    EXPECT_EQ(r.readInteger(), std::nullopt);
    EXPECT_EQ(r.readInteger(), std::nullopt);
    EXPECT_EQ(r.readInteger(), std::nullopt);
    EXPECT_EQ(r.readInteger(), 32767);
    EXPECT_EQ(roundHalfEven(1e48), std::numeric_limits<qint64>::max());
    EXPECT_EQ(roundHalfEven(-1e48), std::numeric_limits<qint64>::min());
    EXPECT_EQ(roundHalfEven(2.5), 2);
}

// The same lines with other line ends: `ends` gives the end of each line in turn, over and over; the last
// line gets `last`.
QByteArray withLineEnds(const QByteArray& crlf, const std::vector<QByteArray>& ends, const QByteArray& last) {
    // The input must end every line with CR LF. For example, "a\r\n\r\nb, c\r\n" splits into
    // "a\r", "\r", "b, c\r" and a trailing empty piece. With the mixed style's ends it becomes
    // "a\n\rb, c\r", where the LF and the lone CR must read as two line ends around an empty line.
    QList<QByteArray> lines = crlf.split('\n');
    lines.removeLast(); // after the final line end
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines[i].chop(1); // its CR
        out += lines[i] + (i + 1 == lines.size() ? last : ends[static_cast<size_t>(i) % ends.size()]);
    }
    return out;
}

// Every reader of the item files takes CR LF, LF or a CR alone as a line end, whichever a file holds, and
// lets the last item run to the end of a file that lacks its final line end.
TEST(ItemFiles, ReadTheSameWhateverTheLineEnds) {
    // The records include a name holding a comma, a negative coordinate and an empty command, so
    // quoting and signs are exercised in every line-end style.
    const std::vector<ButtonRecord> buttons = {
        {QStringLiteral("Notepad"), 120, 240, 2200, 600, QStringLiteral("notepad.exe")},
        {QStringLiteral("Word, Excel"), -5, 0, 1000, 500, QString()},
    };
    const std::vector<UserRecord> users = {{QStringLiteral("Smith, J."), QStringLiteral("p,1")},
                                           {QStringLiteral("bob"), QString()}};
    const QByteArray buttonFile = buttonListFileBytes(buttons);
    const QByteArray userFile = userListFileBytes(users);
    // A hand-written file: bare items, the last one empty.
    const QByteArray bareUsers = "2\r\nann\r\nsecret\r\nbob\r\n\r\n";
    const std::vector<UserRecord> bareUsersRead = {{QStringLiteral("ann"), QStringLiteral("secret")},
                                                   {QStringLiteral("bob"), QString()}};

    struct Style {
        const char* name;
        std::vector<QByteArray> ends;
        QByteArray last;
    };
    // The mixed style cycles LF, CR and CR LF across lines. An empty last means the file has no
    // final line end.
    const Style styles[] = {
        {"CR LF", {"\r\n"}, "\r\n"},
        {"LF", {"\n"}, "\n"},
        {"CR alone", {"\r"}, "\r"},
        {"mixed", {"\n", "\r", "\r\n"}, "\r"},
        {"CR LF, none at the end", {"\r\n"}, ""},
        {"CR alone, none at the end", {"\r"}, ""},
    };
    TempContext t;
    for (const Style& s : styles) {
        SCOPED_TRACE(s.name);
        t.write(QStringLiteral("butticon.lst"), withLineEnds(buttonFile, s.ends, s.last));
        EXPECT_EQ(readButtonEntries(t.path(QStringLiteral("butticon.lst"))), buttons);
        EXPECT_EQ(readButtonFileCount(t.path(QStringLiteral("butticon.lst"))), 2);
        ButtonModel model(t.path(QStringLiteral("butticon.lst")));
        model.load(15360, 11520);
        ASSERT_EQ(model.count(), 2);
        EXPECT_EQ(model.records()[0], buttons[0]);

        t.write(QStringLiteral("users.lst"), withLineEnds(userFile, s.ends, s.last));
        EXPECT_EQ(readUserEntries(t.path(QStringLiteral("users.lst"))), users);
        t.write(QStringLiteral("users.lst"), withLineEnds(bareUsers, s.ends, s.last));
        EXPECT_EQ(readUserEntries(t.path(QStringLiteral("users.lst"))), bareUsersRead);

        // readLine takes a whole line, commas included; the empty line reads as empty text, and
        // reading past the end gives no value.
        ItemReader lines(withLineEnds("a\r\n\r\nb, c\r\n", s.ends, s.last));
        EXPECT_EQ(lines.readLine(), QStringLiteral("a"));
        EXPECT_EQ(lines.readLine(), QString());
        EXPECT_EQ(lines.readLine(), QStringLiteral("b, c"));
        EXPECT_EQ(lines.readLine(), std::nullopt);
    }
}

// Numbers are written with a trailing blank, and non-negative numbers also get a leading blank
// where the minus sign would go. Quoted text has its double quotes turned into single quotes, and
// its CR LF pair became one space. Bare text is written as given.
TEST(ItemWriter, WritesTheSharedForms) {
    ItemWriter w;
    w.number(2)
        .number(-5)
        .number(0)
        .quoted(QStringLiteral("say \"hi\"\r\nthere"))
        .bare(QStringLiteral("[H]"));
    EXPECT_EQ(w.data(), QByteArrayLiteral(" 2 \r\n-5 \r\n 0 \r\n\"say 'hi' there\"\r\n[H]\r\n"));
}

// A character with no single-byte form becomes '?' in toCp1252, while the strict form gives no
// value.
TEST(Cp1252, RoundTripsAndReplacesWhatItCannotHold) {
    const QString text = QStringLiteral("é€ü\u2019");
    EXPECT_EQ(toCp1252(text), QByteArray("\xE9\x80\xFC\x92"));
    EXPECT_EQ(fromCp1252(toCp1252(text)), text);
    EXPECT_EQ(toCp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(toCp1252Strict(QStringLiteral("a\u4E2Db")), std::nullopt);
}

// A missing file loads as 0 users, and ensureUserFile writes a count of 0. appendUser adds quoted
// pairs in call order, leaves no tempu.tmp behind, and updates the count. Loading sorts by name
// without regard to case; "bob" and "BOB" keep their file order.
TEST(UserList, EnsureLoadSortAndSave) {
    TempContext t;
    std::vector<UserRecord> table;
    EXPECT_EQ(loadUserTable(t.ctx, table), 0);
    ensureUserFile(t.ctx);
    EXPECT_EQ(t.read(QStringLiteral("users.lst")), QByteArrayLiteral(" 0 \r\n"));
    EXPECT_EQ(loadUserTable(t.ctx, table), 0);
    EXPECT_TRUE(table.empty());

    appendUser(t.ctx, QStringLiteral("zed"), QStringLiteral("pz"));
    appendUser(t.ctx, QStringLiteral("Smith, J."), QStringLiteral("p,1"));
    appendUser(t.ctx, QStringLiteral("bob"), QStringLiteral("b1"));
    appendUser(t.ctx, QStringLiteral("BOB"), QStringLiteral("b2"));
    EXPECT_EQ(t.read(QStringLiteral("users.lst")),
              QByteArrayLiteral(" 4 \r\n\"zed\"\r\n\"pz\"\r\n\"Smith, "
                                "J.\"\r\n\"p,1\"\r\n\"bob\"\r\n\"b1\"\r\n\"BOB\"\r\n\"b2\"\r\n"));
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("tempu.tmp"))));
    ASSERT_EQ(loadUserTable(t.ctx, table), 4);
    const std::vector<UserRecord> want = {{QStringLiteral("bob"), QStringLiteral("b1")},
                                          {QStringLiteral("BOB"), QStringLiteral("b2")},
                                          {QStringLiteral("Smith, J."), QStringLiteral("p,1")},
                                          {QStringLiteral("zed"), QStringLiteral("pz")}};
    EXPECT_EQ(table, want);

    // After sorting, index 3 is "zed"; renaming it "Anna" makes it sort first on the next load,
    // with its password kept.
    table[3].UserName = QStringLiteral("Anna");
    saveUserTable(t.ctx, table, 4);
    ASSERT_EQ(loadUserTable(t.ctx, table), 4);
    EXPECT_EQ(table[0].UserName, QStringLiteral("Anna"));
    EXPECT_EQ(table[0].UserPassword, QStringLiteral("pz"));

    // Only the first entries up to the count are written; a count past the table writes what there is.
    saveUserTable(t.ctx, table, 2);
    EXPECT_EQ(readUserCount(t.ctx), 2);
    saveUserTable(t.ctx, table, 9);
    EXPECT_EQ(readUserCount(t.ctx), 4);

    // Name and password both match without regard to case, but the whole name must match. A lookup
    // leaves the count unchanged.
    EXPECT_TRUE(userMatches(t.ctx, QStringLiteral("SMITH, j."), QStringLiteral("P,1")));
    EXPECT_FALSE(userMatches(t.ctx, QStringLiteral("smith"), QStringLiteral("p,1")));
    EXPECT_EQ(readUserCount(t.ctx), 4);
}

// appendUser creates the file when it is missing. An unquoted "Jones, A" is two items, so the
// pairs shift: the second name becomes "secret" and its password is what is left.
TEST(UserList, UnquotedValuesShortFilesAndMissingFile) {
    TempContext t;
    appendUser(t.ctx, QStringLiteral("first"), QStringLiteral("pw"));
    EXPECT_EQ(t.read(QStringLiteral("users.lst")), QByteArrayLiteral(" 1 \r\n\"first\"\r\n\"pw\"\r\n"));

    t.write(QStringLiteral("users.lst"), "2\r\nJones, A\r\nsecret\r\n");
    std::vector<UserRecord> table;
    ASSERT_EQ(loadUserTable(t.ctx, table), 2);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].UserName, QStringLiteral("Jones")); // unquoted: up to its comma
    EXPECT_EQ(table[0].UserPassword, QStringLiteral("A"));
    EXPECT_EQ(table[1].UserName, QStringLiteral("secret"));

    // Appending to a file that holds fewer pairs than its count keeps every readable pair.
    t.write(QStringLiteral("users.lst"), " 3 \r\n\"a\"\r\n\"1\"\r\n");
    appendUser(t.ctx, QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(t.read(QStringLiteral("users.lst")),
              QByteArrayLiteral(" 2 \r\n\"a\"\r\n\"1\"\r\n\"b\"\r\n\"2\"\r\n"));

    // An empty file, a negative count or a count that is not a number loads as 0 or less and
    // leaves the caller's table as it was; no user matches.
    for (const QByteArray& junk : {QByteArray(""), QByteArray("-4\r\n"), QByteArray("zz\r\n\"x\"\r\n")}) {
        t.write(QStringLiteral("users.lst"), junk);
        EXPECT_LE(loadUserTable(t.ctx, table), 0);
        EXPECT_EQ(table.size(), 2u); // left as it was
        EXPECT_FALSE(userMatches(t.ctx, QStringLiteral("x"), QString()));
    }
}

// Scrambling shifts each character code by ScrambleOffset. Empty text stays empty, and every
// printable ASCII character round-trips.
TEST(Scrambler, RoundTripsAndFailsOutsideTheCodeRange) {
    EXPECT_EQ(scramblePassword(QString()), QString());
    EXPECT_EQ(scramblePassword(QStringLiteral("A")), QString(QChar(u'A' + ScrambleOffset)));
    for (int c = 32; c < 127; ++c) {
        const QString pw = QStringLiteral("Pw") + QChar(c) + QStringLiteral("xZ");
        const auto s = scramblePassword(pw);
        ASSERT_TRUE(s);
        EXPECT_EQ(unscramblePassword(*s), pw);
    }
    EXPECT_EQ(scramblePassword(QString(QChar(0xFF))), std::nullopt);     // above 255 - K
    EXPECT_EQ(unscramblePassword(QString(QChar(0x01))), std::nullopt);   // below K
    EXPECT_EQ(scramblePassword(QStringLiteral("\u4E2D")), std::nullopt); // no 8-bit code
}
