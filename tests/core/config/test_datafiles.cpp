// Item files, butticon.lst, users.lst and the password scrambler.
#include "config/ButtonList.h"
#include "config/ItemFile.h"
#include "config/PasswordScrambler.h"
#include "config/UserList.h"

#include "../../support/TempContext.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wh;
using wh::test::TempContext;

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

TEST(ItemWriter, WritesTheSharedForms) {
    ItemWriter w;
    w.number(2)
        .number(-5)
        .number(0)
        .quoted(QStringLiteral("say \"hi\"\r\nthere"))
        .bare(QStringLiteral("[H]"));
    EXPECT_EQ(w.data(), QByteArrayLiteral(" 2 \r\n-5 \r\n 0 \r\n\"say 'hi' there\"\r\n[H]\r\n"));
}

TEST(Cp1252, RoundTripsAndReplacesWhatItCannotHold) {
    const QString text = QStringLiteral("é€ü\u2019");
    EXPECT_EQ(toCp1252(text), QByteArray("\xE9\x80\xFC\x92"));
    EXPECT_EQ(fromCp1252(toCp1252(text)), text);
    EXPECT_EQ(toCp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(toCp1252Strict(QStringLiteral("a\u4E2Db")), std::nullopt);
}

TEST(ButtonList, SaveAndReadRoundTripWithCommasAndBoundsCorrection) {
    TempContext t;
    t.ctx.ButtonCount = 3;
    t.ctx.ButtonTable = {
        {},
        {QStringLiteral("&Write, Paint"), 100, 200, 2200, 400, QStringLiteral("/usr/bin/a, b")},
        {QStringLiteral("Left"), -300, -5, 1000, 400, QString()},
        {QStringLiteral("Right"), 15000, 11200, 2200, 400, QStringLiteral("&explore")}};
    saveButtonList(t.ctx);
    EXPECT_TRUE(
        t.read(QStringLiteral("butticon.lst"))
            .startsWith(QByteArrayLiteral(
                " 3 \r\n\"&Write, Paint\"\r\n 100 \r\n 200 \r\n 2200 \r\n 400 \r\n\"/usr/bin/a, b\"\r\n")));
    EXPECT_TRUE(t.read(QStringLiteral("butticon.lst")).contains(QByteArrayLiteral("-300 \r\n-5 \r\n")));

    AppContext& c = t.ctx;
    c.ButtonTable.assign(1, {});
    c.ButtonCount = 0;
    readButtonList(c, 15360, 11520);
    ASSERT_EQ(c.ButtonCount, 3);
    EXPECT_EQ(c.ButtonTable[1].Caption, QStringLiteral("&Write, Paint"));
    EXPECT_EQ(c.ButtonTable[1].Path, QStringLiteral("/usr/bin/a, b"));
    EXPECT_EQ(c.ButtonTable[2].Left, 0);
    EXPECT_EQ(c.ButtonTable[2].Top, 0);
    EXPECT_EQ(c.ButtonTable[3].Left, 13160);
    EXPECT_EQ(c.ButtonTable[3].Top, 11120);

    // Saved again after the correction, then read: the captions survive any number of saves.
    saveButtonList(c);
    readButtonList(c, 15360, 11520);
    EXPECT_EQ(c.ButtonTable[1].Caption, QStringLiteral("&Write, Paint"));
}

TEST(ButtonList, MissingEmptyAndCountOnly) {
    TempContext t;
    t.ctx.ButtonCount = 4;
    readButtonList(t.ctx, 15360, 11520); // no file: the count keeps its value
    EXPECT_EQ(t.ctx.ButtonCount, 4);
    t.ctx.ButtonCount = 0;
    saveButtonList(t.ctx);
    EXPECT_EQ(t.read(QStringLiteral("butticon.lst")), QByteArrayLiteral(" 0 \r\n"));

    // Unquoted texts read the same; a button wider than the screen ends at a negative Left.
    t.write(QStringLiteral("butticon.lst"),
            "2\r\nCalc\r\n10\r\n20\r\n99999\r\n400\r\ncalc.exe\r\nWide\r\n50\r\n0\r\n20000\r\n400\r\n\r\n");
    readButtonList(t.ctx, 15360, 11520);
    ASSERT_EQ(t.ctx.ButtonCount, 2);
    EXPECT_EQ(t.ctx.ButtonTable[1].Caption, QStringLiteral("Calc"));
    EXPECT_EQ(t.ctx.ButtonTable[1].Width, 0); // out of the 16-bit range: the field stays cleared
    EXPECT_EQ(t.ctx.ButtonTable[1].Path, QStringLiteral("calc.exe"));
    EXPECT_EQ(t.ctx.ButtonTable[2].Left, -4640);

    // The count alone: the table is left as it was.
    t.write(QStringLiteral("butticon.lst"), " 7 \r\n");
    readButtonCount(t.ctx);
    EXPECT_EQ(t.ctx.ButtonCount, 7);
    EXPECT_EQ(t.ctx.ButtonTable.size(), 3u);
}

TEST(ButtonList, MalformedFilesNeverCrashAndKeepWhatIsReadable) {
    const QByteArray files[] = {
        "",
        "\r\n",
        "garbage",
        " 5 \r\n\"only one\"\r\n 1 \r\n",
        " -3 \r\n",
        " 99999 \r\n",
        " 2 \r\n\"a\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\n\"p\"\r\n",
        QByteArray(300, '"'),
        "\x00\x01\xFF\r\n\r\n",
        " 1 \r\n\"x\",\"y\",\"z\"\r\n 1 ",
    };
    for (const QByteArray& f : files) {
        TempContext t;
        t.write(QStringLiteral("butticon.lst"), f);
        readButtonList(t.ctx, 15360, 11520);
        EXPECT_GE(t.ctx.ButtonCount, 0);
        EXPECT_LE(static_cast<size_t>(t.ctx.ButtonCount) + 1, std::max<size_t>(t.ctx.ButtonTable.size(), 1));
        saveButtonList(t.ctx);
        AppContext again = t.ctx;
        readButtonList(again, 15360, 11520);
        EXPECT_EQ(again.ButtonCount, t.ctx.ButtonCount);
        for (int i = 1; i <= again.ButtonCount; ++i)
            EXPECT_EQ(again.ButtonTable[i].Caption, t.ctx.ButtonTable[i].Caption);
    }
}

TEST(UserList, EnsureLoadSortAndSave) {
    TempContext t;
    EXPECT_EQ(loadUserTable(t.ctx), 0);
    ensureUserFile(t.ctx);
    EXPECT_EQ(t.read(QStringLiteral("users.lst")), QByteArrayLiteral(" 0 \r\n"));
    EXPECT_EQ(loadUserTable(t.ctx), 0);

    appendUser(t.ctx, QStringLiteral("zed"), QStringLiteral("pz"));
    appendUser(t.ctx, QStringLiteral("Smith, J."), QStringLiteral("p,1"));
    appendUser(t.ctx, QStringLiteral("bob"), QStringLiteral("b1"));
    appendUser(t.ctx, QStringLiteral("BOB"), QStringLiteral("b2"));
    EXPECT_EQ(t.read(QStringLiteral("users.lst")),
              QByteArrayLiteral(" 4 \r\n\"zed\"\r\n\"pz\"\r\n\"Smith, "
                                "J.\"\r\n\"p,1\"\r\n\"bob\"\r\n\"b1\"\r\n\"BOB\"\r\n\"b2\"\r\n"));
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("tempu.tmp"))));
    ASSERT_EQ(loadUserTable(t.ctx), 4);
    const std::vector<UserRecord> want = {{},
                                          {QStringLiteral("bob"), QStringLiteral("b1")},
                                          {QStringLiteral("BOB"), QStringLiteral("b2")},
                                          {QStringLiteral("Smith, J."), QStringLiteral("p,1")},
                                          {QStringLiteral("zed"), QStringLiteral("pz")}};
    EXPECT_EQ(t.ctx.UserTable, want);

    t.ctx.UserTable[4].UserName = QStringLiteral("Anna");
    saveUserTable(t.ctx, 4);
    ASSERT_EQ(loadUserTable(t.ctx), 4);
    EXPECT_EQ(t.ctx.UserTable[1].UserName, QStringLiteral("Anna"));
    EXPECT_EQ(t.ctx.UserTable[1].UserPassword, QStringLiteral("pz"));

    EXPECT_TRUE(userMatches(t.ctx, QStringLiteral("SMITH, j."), QStringLiteral("P,1")));
    EXPECT_FALSE(userMatches(t.ctx, QStringLiteral("smith"), QStringLiteral("p,1")));
    EXPECT_EQ(readUserCount(t.ctx), 4);
}

TEST(UserList, UnquotedValuesShortFilesAndMissingFile) {
    TempContext t;
    appendUser(t.ctx, QStringLiteral("first"), QStringLiteral("pw"));
    EXPECT_EQ(t.read(QStringLiteral("users.lst")), QByteArrayLiteral(" 1 \r\n\"first\"\r\n\"pw\"\r\n"));

    t.write(QStringLiteral("users.lst"), "2\r\nJones, A\r\nsecret\r\n");
    ASSERT_EQ(loadUserTable(t.ctx), 2);
    ASSERT_EQ(t.ctx.UserTable.size(), 3u);
    EXPECT_EQ(t.ctx.UserTable[1].UserName, QStringLiteral("Jones")); // unquoted: up to its comma
    EXPECT_EQ(t.ctx.UserTable[1].UserPassword, QStringLiteral("A"));
    EXPECT_EQ(t.ctx.UserTable[2].UserName, QStringLiteral("secret"));

    // Appending to a file that holds fewer pairs than its count keeps every readable pair.
    t.write(QStringLiteral("users.lst"), " 3 \r\n\"a\"\r\n\"1\"\r\n");
    appendUser(t.ctx, QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(t.read(QStringLiteral("users.lst")),
              QByteArrayLiteral(" 2 \r\n\"a\"\r\n\"1\"\r\n\"b\"\r\n\"2\"\r\n"));

    for (const QByteArray& junk : {QByteArray(""), QByteArray("-4\r\n"), QByteArray("zz\r\n\"x\"\r\n")}) {
        t.write(QStringLiteral("users.lst"), junk);
        EXPECT_LE(loadUserTable(t.ctx), 0);
        EXPECT_FALSE(userMatches(t.ctx, QStringLiteral("x"), QString()));
    }
}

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
