// butticon.lst and the button model.
#include "config/ButtonModel.h"

#include "../../support/TempContext.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace wh;
using wh::test::TempContext;

namespace {
const QString kFile = QStringLiteral("butticon.lst");
// The screen the loader moves buttons into; positions, widths and heights use the same units.
constexpr int kScreenW = 15360;
constexpr int kScreenH = 11520;
} // namespace

TEST(ButtonModel, SaveAndLoadRoundTripWithCommasAndBoundsCorrection) {
    TempContext t;
    ButtonModel& m = t.buttons;
    // Captions and paths with commas, a negative position and a button past the bottom-right edge.
    m.setRecords({{QStringLiteral("&Write, Paint"), 100, 200, 2200, 400, QStringLiteral("/usr/bin/a, b")},
                  {QStringLiteral("Left"), -300, -5, 1000, 400, QString()},
                  {QStringLiteral("Right"), 15000, 11200, 2200, 400, QStringLiteral("&explore")}});
    ASSERT_TRUE(m.save());
    // Each value on its own CRLF line: the count and the numbers with a space on each side, texts
    // in double quotes.
    EXPECT_TRUE(t.read(kFile).startsWith(QByteArrayLiteral(
        " 3 \r\n\"&Write, Paint\"\r\n 100 \r\n 200 \r\n 2200 \r\n 400 \r\n\"/usr/bin/a, b\"\r\n")));
    // Negative numbers have no leading space, and save keeps positions as given: only load
    // corrects them.
    EXPECT_TRUE(t.read(kFile).contains(QByteArrayLiteral("-300 \r\n-5 \r\n")));

    ButtonModel loaded(t.path(kFile));
    loaded.load(kScreenW, kScreenH);
    ASSERT_EQ(loaded.count(), 3);
    EXPECT_EQ(loaded.at(0).Caption, QStringLiteral("&Write, Paint"));
    EXPECT_EQ(loaded.at(0).Path, QStringLiteral("/usr/bin/a, b"));
    // Negative positions become 0.
    EXPECT_EQ(loaded.at(1).Left, 0);
    EXPECT_EQ(loaded.at(1).Top, 0);
    // Moved so the button ends at the edge: 15360 - 2200 = 13160 and 11520 - 400 = 11120.
    EXPECT_EQ(loaded.at(2).Left, 13160);
    EXPECT_EQ(loaded.at(2).Top, 11120);

    // Saved again after the correction, then read: the captions survive any number of saves.
    ASSERT_TRUE(loaded.save());
    m.load(kScreenW, kScreenH);
    EXPECT_EQ(m.records(), loaded.records());
}

TEST(ButtonModel, MissingFileUnquotedValuesAndTheCountAlone) {
    TempContext t;
    ButtonModel& m = t.buttons;
    m.setRecords({{}, {}});
    m.load(kScreenW, kScreenH); // no file: the records stay
    EXPECT_EQ(m.count(), 2);
    // With no file there is no count.
    EXPECT_EQ(readButtonFileCount(t.path(kFile)), std::nullopt);
    m.setRecords({});
    ASSERT_TRUE(m.save());
    // An empty model saves only its count line.
    EXPECT_EQ(t.read(kFile), QByteArrayLiteral(" 0 \r\n"));

    // Unquoted texts read the same; a button wider than the screen ends at a negative Left.
    t.write(kFile,
            "2\r\nCalc\r\n10\r\n20\r\n99999\r\n400\r\ncalc.exe\r\nWide\r\n50\r\n0\r\n20000\r\n400\r\n\r\n");
    m.load(kScreenW, kScreenH);
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.at(0).Caption, QStringLiteral("Calc"));
    EXPECT_EQ(m.at(0).Width, 0); // out of the 16-bit range: the field stays cleared
    EXPECT_EQ(m.at(0).Path, QStringLiteral("calc.exe"));
    // Width 20000 exceeds the screen, so Left = 15360 - 20000 = -4640.
    EXPECT_EQ(m.at(1).Left, -4640);

    // The count alone is read without touching the records; a negative count reads as 0.
    t.write(kFile, " 7 \r\n");
    // Reads the count line only; 7 comes back though no records follow, and the model is
    // untouched.
    EXPECT_EQ(readButtonFileCount(t.path(kFile)), 7);
    EXPECT_EQ(m.count(), 2);
    t.write(kFile, "-3 \r\n");
    EXPECT_EQ(readButtonFileCount(t.path(kFile)), 0);
    t.write(kFile, "many\r\n");
    // A count that is not a number gives no count.
    EXPECT_EQ(readButtonFileCount(t.path(kFile)), std::nullopt);
}

TEST(ButtonModel, CountFollowsTheRecordsAndEveryChangeSignals) {
    TempContext t;
    ButtonModel& m = t.buttons;
    int emitted = 0;
    QObject::connect(&m, &ButtonModel::changed, [&] { ++emitted; });
    m.append({QStringLiteral("A"), 10, 10, 1000, 400, QString()});
    m.append({QStringLiteral("B"), 10, 10, 1000, 400, QString()});
    m.append({QStringLiteral("C"), 10, 10, 1000, 400, QString()});
    EXPECT_EQ(m.count(), 3);
    m.remove(1); // the records after it move down by one
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.at(1).Caption, QStringLiteral("C"));
    m.replace(0, {QStringLiteral("Z"), 0, 0, 1, 1, QString()});
    EXPECT_EQ(m.at(0).Caption, QStringLiteral("Z"));
    // Three appends, one remove and one replace: five signals.
    EXPECT_EQ(emitted, 5);
    // Indexes past the records change nothing and say nothing.
    m.remove(2);
    m.replace(-1, {});
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(emitted, 5);
    t.write(kFile, " 1 \r\n\"Only\"\r\n 0 \r\n 0 \r\n 100 \r\n 100 \r\n\"\"\r\n");
    m.load(kScreenW, kScreenH);
    EXPECT_EQ(m.count(), 1);
    // A load signals once.
    EXPECT_EQ(emitted, 6);
}

TEST(ButtonModel, FailedSaveKeepsTheOldFile) {
    TempContext t;
    ButtonModel& m = t.buttons;
    m.setRecords({{QStringLiteral("Old"), 0, 0, 100, 100, QString()}});
    ASSERT_TRUE(m.save());
    const QByteArray before = t.read(kFile);
    // Fifty longer records make the new file too large for the limit set below.
    m.setRecords(std::vector<ButtonRecord>(50, {QStringLiteral("A longer caption"), 0, 0, 100, 100, {}}));
    {
        // Writes past the limit fail (even for root), as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // Kept so the limit can be restored; SIGXFSZ is ignored above, so an oversized write fails
        // with an error instead of ending the process.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lower = saved;
        // Ten bytes over the old file's size: the old content would fit, the new cannot.
        lower.rlim_cur = static_cast<rlim_t>(before.size() + 10);
        setrlimit(RLIMIT_FSIZE, &lower);
        EXPECT_FALSE(m.save());
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    // Still the old file, byte for byte.
    EXPECT_EQ(t.read(kFile), before);
}

TEST(ButtonModel, MalformedFilesNeverCrashAndKeepWhatIsReadable) {
    // Empty, truncated, unclosed quotes, negative and huge counts, binary bytes and several quoted
    // values on one line.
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
        t.write(kFile, f);
        t.buttons.load(kScreenW, kScreenH);
        // Whatever was read must save and load back to the same count and captions.
        ASSERT_TRUE(t.buttons.save());
        ButtonModel again(t.path(kFile));
        again.load(kScreenW, kScreenH);
        EXPECT_EQ(again.count(), t.buttons.count());
        for (int i = 0; i < again.count(); ++i)
            EXPECT_EQ(again.at(i).Caption, t.buttons.at(i).Caption);
    }
}
