/*
 * Tests how EventLog keeps usage.log. The file has a count line " N \r\n", then three quoted, CR
 * LF-ended lines per entry in Windows-1252. A write normally appends the entry and rewrites the
 * count line in place. When the count gains a digit, or the file no longer matches what the writer
 * knows, the log is replaced through temp.tmp. The LogWriter fixture wires a Services context to a
 * temporary folder, a memory settings store and a fixed clock. readLog and LogScanner read files
 * back to check both repairs and the exact bytes written.
 */
#include "log/EventLog.h"
#include "log/LogScanner.h"

#include "config/ItemFile.h"
#include "config/SettingsStore.h"
#include "platform/fake/FakePlatform.h"

#include "../../support/WarningCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace wh;

namespace {

// Returns empty when the file cannot be opened, so a missing log compares unequal instead of
// aborting the test.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// An ASSERT here returns only from this helper. The calling test goes on with the failure
// recorded.
void writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Returns 0 when stat fails. Comparing inodes tells an update in place (same inode) from a
// replacement (new inode).
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// One entry as the file stores it (the fields must hold no quote).
QByteArray entryLines(const LogEntry& e) {
    return "\"" + toCp1252(e.code) + "\"\r\n\"" + toCp1252(e.text) + "\"\r\n\"" + toCp1252(e.timestamp) +
           "\"\r\n";
}

QByteArray logBytes(const std::vector<LogEntry>& entries) {
    // The count has a space on each side. Two entries give " 2 \r\n" followed by six quoted lines.
    QByteArray out = " " + QByteArray::number(static_cast<qint64>(entries.size())) + " \r\n";
    for (const LogEntry& e : entries)
        out += entryLines(e);
    return out;
}

std::string Show(const std::vector<LogEntry>& entries) {
    std::string s;
    for (const LogEntry& e : entries)
        s += "[" + e.code.toStdString() + "|" + e.text.toStdString() + "|" + e.timestamp.toStdString() + "]";
    return s;
}

// The arguments are taken as Latin-1, so they must be plain ASCII text.
LogEntry E(const char* code, const char* text, const char* ts) {
    return {QLatin1String(code), QLatin1String(text), QLatin1String(ts)};
}

class LogWriter : public ::testing::Test {
  protected:
    // Members are built in declaration order. The directory and store therefore exist before
    // settings and log use them, and the constructor body then points the context at them.
    LogWriter() {
        ctx.store = &store;
        ctx.settings = &settings;
        ctx.clock = &clock;
        ctx.dataFolder = dir.path() + QLatin1Char('/');
        ctx.log = &log;
    }
    QString logPath() const { return ctx.dataFile(QStringLiteral("usage.log")); }
    QString tempPath() const { return ctx.dataFile(QStringLiteral("temp.tmp")); }
    // A missing log reads as no entries.
    std::vector<LogEntry> entries() const { return readLog(logPath()).value_or(std::vector<LogEntry>{}); }

    QTemporaryDir dir;
    MemorySettingsStore store;
    Settings settings{store};
    FakeClock clock; // 2001/01/31 03:07:09 PM
    Services ctx;
    EventLog log{dir.path() + QLatin1Char('/'), &settings, &clock};
};

} // namespace

TEST_F(LogWriter, FirstEntryCreatesTheLog) {
    ASSERT_FALSE(QFile::exists(logPath()));
    eventLog(ctx).write(EventCode::Accessed);
    EXPECT_EQ(readBytes(logPath()),
              QByteArray(" 1 \r\n\"01\"\r\n\"Accessed\"\r\n\"2001/01/31 03:07:09 PM\"\r\n"));
    EXPECT_FALSE(QFile::exists(tempPath()));
    // Group and other must have no read permission on the new log.
    EXPECT_EQ(QFile(logPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(LogWriter, CodeFieldsAndEventTexts) {
    struct Case {
        EventCode code;
        const char* callerText;
        const char* field;
        const char* text;
    };
    // Some codes ignore the caller's text (Settings Changed, the root log-in). The admin log-in
    // always ends in "Admin".
    const Case cases[] = {
        {EventCode::ResetLog, "", "00", "Reset Log"},
        {EventCode::RestartCompleted, "", "05", "Completed Restart"},
        {EventCode::AdminLoginFailed, "False", "07", "Failed Admin Login - False"},
        {EventCode::AdminLogin, "", "08", "Completed Admin Login - Admin"},
        {EventCode::ProgramRun, "Notepad", "09", "Run Program - Notepad"},
        {EventCode::SettingsChanged, "ignored", "12", "Settings Changed"},
        {EventCode::ButtonAdded, "New", "13", "Added Button - New"},
        {EventCode::ButtonEdited, "Calc", "14", "Edited Button - Calc"},
        {EventCode::RootLogin, "ignored", "16", "Completed Admin Login - Root"},
        {EventCode::UserLogin, "bob", "20", "Completed User Login - bob"},
        {EventCode::UserLoginFailed, "bob, ********", "21", "Failed User Login - bob, ********"},
        {EventCode::FloppyExplorerOpened, "", "25", "Floppy Explorer Opened"},
    };
    std::vector<LogEntry> expected;
    for (const Case& c : cases) {
        eventLog(ctx).write(c.code, QLatin1String(c.callerText));
        expected.push_back(E(c.field, c.text, "2001/01/31 03:07:09 PM"));
    }
    EXPECT_EQ(readBytes(logPath()), logBytes(expected));
}

TEST_F(LogWriter, TimestampsUseTheTwelveHourClock) {
    struct Case {
        QDate date;
        QTime time;
        const char* text;
    };
    // Hour 0 prints as 12 AM and hour 12 as 12 PM. Every other field is zero-padded to two digits.
    const Case cases[] = {
        {{2001, 1, 31}, {0, 5, 9}, "2001/01/31 12:05:09 AM"},
        {{2001, 1, 31}, {12, 0, 0}, "2001/01/31 12:00:00 PM"},
        {{2001, 1, 31}, {11, 59, 59}, "2001/01/31 11:59:59 AM"},
        {{2001, 1, 31}, {23, 59, 59}, "2001/01/31 11:59:59 PM"},
        {{2024, 12, 5}, {1, 2, 3}, "2024/12/05 01:02:03 AM"},
        {{2024, 2, 29}, {13, 0, 0}, "2024/02/29 01:00:00 PM"},
    };
    std::vector<LogEntry> expected;
    for (const Case& c : cases) {
        // The clock is set before each write, so the entry takes that time.
        clock.time = QDateTime(c.date, c.time);
        EXPECT_EQ(logTimestamp(clock.time), QLatin1String(c.text));
        eventLog(ctx).write(EventCode::ScreenSaverStarted);
        expected.push_back(E("18", "Started Screen Saver", c.text));
    }
    EXPECT_EQ(entries(), expected) << Show(entries());
}

// Commas are kept. Double quotes become single quotes, CR LF becomes one space, and a character
// outside Windows-1252 becomes '?'.
TEST_F(LogWriter, CallerTextIsStoredWhole) {
    eventLog(ctx).write(EventCode::ProgramRun, QStringLiteral("Word, Excel"));
    eventLog(ctx).write(EventCode::UserLoginFailed, QStringLiteral("bob, say \"hi\""));
    eventLog(ctx).write(EventCode::ButtonAdded, QStringLiteral("two\r\nlines"));
    eventLog(ctx).write(EventCode::ProgramRun, QStringLiteral("Caf\u00e9 \u20ac5 \u65e5"));
    const auto read = entries();
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].text, QStringLiteral("Run Program - Word, Excel"));
    EXPECT_EQ(read[1].text, QStringLiteral("Failed User Login - bob, say 'hi'"));
    EXPECT_EQ(read[2].text, QStringLiteral("Added Button - two lines"));
    EXPECT_EQ(read[3].text, QStringLiteral("Run Program - Caf\u00e9 \u20ac5 ?"));
    // Windows-1252 on disk: é is E9, € is 80.
    EXPECT_TRUE(readBytes(logPath()).contains("\"Run Program - Caf\xe9 \x80"
                                              "5 ?\"\r\n"));
}

// Entries keep their order; the count line is rewritten in place while its width holds (the file is never
// replaced), and the log is replaced once when the count grows a digit.
TEST_F(LogWriter, CountLineGrowsThroughNineAndNinetyNine) {
    std::vector<LogEntry> expected;
    ino_t inode = 0;
    // Adding 61 seconds per entry gives each one a distinct timestamp. 105 entries take the count
    // from one digit to two at 10 and to three at 100.
    for (int n = 1; n <= 105; ++n) {
        clock.time = QDateTime(QDate(2001, 1, 31), QTime(0, 0)).addSecs(n * 61);
        eventLog(ctx).write(EventCode::ProgramRun, QString::number(n));
        expected.push_back({QStringLiteral("09"), QStringLiteral("Run Program - ") + QString::number(n),
                            logTimestamp(clock.time)});
        ASSERT_EQ(readBytes(logPath()), logBytes(expected)) << "after entry " << n;
        const ino_t now = inodeOf(logPath());
        // Entry 1 counts as a change because the file is created then, and inode starts at 0.
        const bool widthChanged = n == 1 || n == 10 || n == 100;
        EXPECT_EQ(now != inode, widthChanged) << "after entry " << n;
        inode = now;
        ASSERT_FALSE(QFile::exists(tempPath()));
    }
}

// A stale temp.tmp is removed both when the log is first created and when it is appended. Its " 7
// " content is never read as the log.
TEST_F(LogWriter, StaleTempFileIsRemoved) {
    writeBytes(tempPath(), " 7 \r\n");
    eventLog(ctx).write(EventCode::Accessed);
    EXPECT_FALSE(QFile::exists(tempPath()));
    writeBytes(tempPath(), " 7 \r\n");
    eventLog(ctx).write(EventCode::ShutdownRequested);
    EXPECT_FALSE(QFile::exists(tempPath()));
    EXPECT_EQ(entries().size(), 2u);
}

// reset reports success and leaves only a zero count. The Reset Log entry is a separate write by
// the caller.
TEST_F(LogWriter, ResetLeavesCountZeroThenResetEntry) {
    for (int i = 0; i < 12; ++i)
        eventLog(ctx).write(EventCode::Accessed);
    ASSERT_TRUE(eventLog(ctx).reset());
    EXPECT_EQ(readBytes(logPath()), QByteArray(" 0 \r\n"));
    eventLog(ctx).write(EventCode::ResetLog);
    EXPECT_EQ(readBytes(logPath()),
              QByteArray(" 1 \r\n\"00\"\r\n\"Reset Log\"\r\n\"2001/01/31 03:07:09 PM\"\r\n"));
}

// A log changed behind the writer's back (edited by hand, copied over, or left by a crash between the
// appended entry and the count line) is recounted, even when the change keeps the file's size.
TEST_F(LogWriter, ChangesBehindTheWritersBackAreRecounted) {
    const LogEntry accessed = E("01", "Accessed", "2001/01/31 03:07:09 PM");
    const LogEntry viewed = E("15", "Viewed Log", "2001/01/31 03:07:09 PM");
    eventLog(ctx).write(EventCode::Accessed);
    eventLog(ctx).write(EventCode::Accessed);

    // An entry appended without its count (what a crash between the two steps of a write leaves).
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(entryLines(viewed));
    f.close();
    eventLog(ctx).write(EventCode::Accessed);
    // The stray entry is kept and counted, with the new entry after it.
    EXPECT_EQ(readBytes(logPath()), logBytes({accessed, accessed, viewed, accessed}));

    // The count line overwritten in place, same size.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // " 1 " replaces " 4 " with the same width, so the file size does not change. The writer still
    // finds all four entries and recounts to five.
    f.write(" 1 ");
    f.close();
    eventLog(ctx).write(EventCode::LogViewed);
    EXPECT_EQ(readBytes(logPath()), logBytes({accessed, accessed, viewed, accessed, viewed}));

    // The last entry cut off.
    QByteArray data = readBytes(logPath());
    // After the cut, the writer recounts four entries and appends the new one, giving the same
    // five as before.
    data.chop(entryLines(viewed).size());
    writeBytes(logPath(), data);
    eventLog(ctx).write(EventCode::LogViewed);
    EXPECT_EQ(readBytes(logPath()), logBytes({accessed, accessed, viewed, accessed, viewed}));
}

// A full disk costs the new entry, never the log: the file size limit stands in for the disk.
TEST_F(LogWriter, FullDiskLeavesTheLogAsItWas) {
    // Lowers RLIMIT_FSIZE for its lifetime and restores it afterwards. With SIGXFSZ ignored, a
    // write past the limit fails with an error and does not kill the process.
    struct FileSizeLimit {
        rlimit saved{};
        explicit FileSizeLimit(rlim_t bytes) {
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit lower = saved;
            lower.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &lower);
        }
        ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    };
    // Three entries grow to four, which keeps the count's width, so the entry is appended in
    // place. Nine grow to ten, which widens the count, so the log is rewritten.
    for (int n : {3, 9}) { // appended in place, and rewritten for a wider count
        SCOPED_TRACE(n);
        ASSERT_TRUE(eventLog(ctx).reset());
        for (int i = 0; i < n; ++i)
            eventLog(ctx).write(EventCode::Accessed);
        const QByteArray before = readBytes(logPath());
        {
            // Ten bytes of room is far less than one Notepad entry of 57 bytes, so both writes
            // fail.
            FileSizeLimit limit(static_cast<rlim_t>(before.size() + 10));
            eventLog(ctx).write(EventCode::ProgramRun, QStringLiteral("Notepad"));
            eventLog(ctx).write(EventCode::ProgramRun, QStringLiteral("Notepad"));
        }
        EXPECT_EQ(readBytes(logPath()), before);
        // Only usage.log may remain; no temp file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("usage.log")});
        eventLog(ctx).write(EventCode::LoggedOut);
        // Once the limit is lifted, writes succeed again and the count is correct.
        EXPECT_EQ(entries().size(), static_cast<size_t>(n + 1));
        EXPECT_TRUE(readBytes(logPath()).startsWith(" " + QByteArray::number(n + 1) + " \r\n"));
    }
}

TEST_F(LogWriter, FailedWritesWarnOnceWithoutTheTypedText) {
    // What was typed at a failed admin log-in goes into the entry, never into the warning.
    const QString typed = QStringLiteral("Typed-Secret-Pw");
    const QString blocked = dir.path() + QStringLiteral("/blocker");
    writeBytes(blocked, "x"); // a file where a folder should be: no write below it succeeds, for root either
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Case> cases{
        {"appended in place on a full disk",
         [&] {
             ASSERT_TRUE(eventLog(ctx).reset());
             eventLog(ctx).write(EventCode::Accessed);
             struct rlimit saved {};
             getrlimit(RLIMIT_FSIZE, &saved);
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit lower = saved;
             lower.rlim_cur = static_cast<rlim_t>(readBytes(logPath()).size() + 10);
             setrlimit(RLIMIT_FSIZE, &lower);
             eventLog(ctx).write(EventCode::AdminLoginFailed, typed);
             setrlimit(RLIMIT_FSIZE, &saved);
         }},
        {"rewritten where no file can be",
         [&] {
             // The folder lies under a regular file, so creating the log fails.
             EventLog(blocked + QLatin1Char('/'), &settings, &clock)
                 .write(EventCode::AdminLoginFailed, typed);
         }},
        {"reset where no file can be",
         [&] { EXPECT_FALSE(EventLog(blocked + QLatin1Char('/'), &settings, &clock).reset()); }},
    };
    // Each case must emit exactly one warning in the wh.log category. The warning names usage.log
    // and must not contain the typed text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WarningCapture capture;
        c.write();
        ASSERT_EQ(capture.logged().size(), 1u);
        EXPECT_EQ(capture.logged().front().category, QByteArrayLiteral("wh.log"));
        EXPECT_TRUE(capture.logged().front().text.contains(QStringLiteral("usage.log")));
        EXPECT_FALSE(capture.logged().front().text.contains(typed))
            << capture.logged().front().text.toStdString();
    }
}

TEST(LogFile, MalformedLogsAreRepairedWithoutLosingEntries) {
    const LogEntry e1 = E("01", "Accessed", "2001/01/30 09:00:00 AM");
    const LogEntry e2 = E("09", "Run Program - Notepad", "2001/01/30 09:01:00 AM");
    const LogEntry e3 = E("02", "Attempted Shutdown", "2001/01/30 09:02:00 AM");
    const QByteArray l1 = entryLines(e1), l2 = entryLines(e2), l3 = entryLines(e3);
    // Each variant is built from the same two entries to vary only one flaw at a time.
    QByteArray noFinalLineEnd = " 2 \r\n" + l1 + l2;
    noFinalLineEnd.chop(2);
    QByteArray lfOnly = " 2 \r\n" + l1 + l2;
    lfOnly.replace("\r\n", "\n");
    QByteArray crOnly = " 2 \r\n" + l1 + l2;
    crOnly.replace("\r\n", "\r");
    const QByteArray crOnlyNoFinalLineEnd = crOnly.chopped(1);
    // Lone CR, lone LF and CR LF are all read as line ends, even when mixed in one file.
    const QByteArray mixed = " 2 \n\"01\"\r\"Accessed\"\n\"2001/01/30 09:00:00 AM\"\r\n\"09\"\r\n"
                             "\"Run Program - Notepad\"\r\"2001/01/30 09:01:00 AM\"\n";

    struct Case {
        const char* name;
        std::optional<QByteArray> contents; // no value: no file
        std::vector<LogEntry> present;      // the entries that must survive, in order
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, {}},
        {"empty", QByteArray(), {}},
        {"count line only, no line end", QByteArray(" 0"), {}},
        {"count line full of NULs", QByteArray("\0\0\0\r\n", 5) + l1, {e1}},
        {"garbage count", "abc\r\n" + l1 + l2, {e1, e2}},
        {"negative count", " -3 \r\n" + l1, {e1}},
        {"count larger than the entries", " 5 \r\n" + l1 + l2, {e1, e2}},
        {"count smaller than the entries", " 1 \r\n" + l1 + l2 + l3, {e1, e2, e3}},
        {"count with leading zeros", " 002 \r\n" + l1 + l2, {e1, e2}},
        {"count line missing", l1 + l2, {e1, e2}},
        {"truncated last entry",
         " 2 \r\n" + l1 + "\"09\"\r\n\"Run Program - Notepad\"\r\n",
         {e1, E("09", "Run Program - Notepad", "")}},
        {"torn last line",
         " 2 \r\n" + l1 + "\"09\"\r\n\"Run Program - Notepad\"\r\n\"2001/01/30 09:0",
         {e1, E("09", "Run Program - Notepad", "2001/01/30 09:0")}},
        {"missing final CR LF", noFinalLineEnd, {e1, e2}},
        {"LF line ends", lfOnly, {e1, e2}},
        {"CR line ends", crOnly, {e1, e2}},
        {"CR line ends, none at the end", crOnlyNoFinalLineEnd, {e1, e2}},
        {"mixed line ends", mixed, {e1, e2}},
        {"blank lines at the end", " 1 \r\n" + l1 + "\r\n\r\n", {e1}},
        {"unquoted fields", " 1 \r\n01\r\nAccessed\r\n2001/01/30 09:00:00 AM\r\n", {e1}},
        {"carriage return alone inside a field: a line end",
         " 2 \r\n\"01\"\r\n\"Acc\ressed\"\r\n\"2001/01/30 09:00:00 AM\"\r\n",
         {E("01", "Acc", "essed'"), E("2001/01/30 09:00:00 AM", "", "")}},
        {"quote inside a field",
         " 1 \r\n\"21\"\r\n\"Failed User Login - bob, a\"b\"\r\n\"2001/01/30 09:00:00 AM\"\r\n",
         {E("21", "Failed User Login - bob, a'b", "2001/01/30 09:00:00 AM")}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        MemorySettingsStore store;
        Settings settings{store};
        FakeClock clock;
        Services ctx;
        EventLog log{dir.path() + QLatin1Char('/'), &settings, &clock};
        ctx.store = &store;
        ctx.settings = &settings;
        ctx.clock = &clock;
        ctx.dataFolder = dir.path() + QLatin1Char('/');
        ctx.log = &log;
        const QString path = ctx.dataFile(QStringLiteral("usage.log"));
        // The "missing" case writes no file at all.
        if (c.contents)
            writeBytes(path, *c.contents);

        eventLog(ctx).write(EventCode::Accessed);
        std::vector<LogEntry> expected = c.present;
        expected.push_back(E("01", "Accessed", "2001/01/31 03:07:09 PM"));
        EXPECT_EQ(readLog(path).value_or(std::vector<LogEntry>{}), expected);
        // After one write, the file must hold every surviving entry plus the new one, with the
        // count matching the entries.
        EXPECT_EQ(readBytes(path), logBytes(expected)); // well-formed, count == entries

        // The second write must then be an ordinary append to the repaired log, leaving no temp
        // file.
        eventLog(ctx).write(EventCode::LoggedOut);
        expected.push_back(E("22", "Logged Out", "2001/01/31 03:07:09 PM"));
        EXPECT_EQ(readBytes(path), logBytes(expected));
        EXPECT_FALSE(QFile::exists(ctx.dataFile(QStringLiteral("temp.tmp"))));
    }
}

// A sound log that lacks only its final line end is taken as it is: the line end is added and the entry
// appended in place, without a rewrite.
TEST_F(LogWriter, MissingFinalLineEndIsAcceptedInPlace) {
    const LogEntry e1 = E("01", "Accessed", "2001/01/30 09:00:00 AM");
    const LogEntry added = E("22", "Logged Out", "2001/01/31 03:07:09 PM");
    struct Case {
        const char* name;
        QByteArray contents;
        std::vector<LogEntry> expected;
    };
    const Case cases[] = {
        {"count line only", " 0 ", {added}},
        {"one entry", logBytes({e1}).chopped(2), {e1, added}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new EventLog knows nothing of the file, so it must read the file before writing.
        EventLog fresh(ctx.dataFolder, &settings, &clock); // a new run: the log is read through first
        writeBytes(logPath(), c.contents);
        const ino_t inode = inodeOf(logPath());
        fresh.write(EventCode::LoggedOut);
        EXPECT_EQ(readBytes(logPath()), logBytes(c.expected));
        // An unchanged inode shows the log was appended in place, not replaced.
        EXPECT_EQ(inodeOf(logPath()), inode);
    }
}

// The scanner reads a file a chunk at a time: whatever sizes the reads come in (a line end split between
// two reads, long logs that pass the point where read lines are let go), it finds the same entries as in
// the whole contents.
TEST(LogFile, ScanningAFileFindsWhatTheContentsHold) {
    // Hands out at most `step` bytes per read.
    class Trickle final : public QIODevice {
      public:
        // Unbuffered keeps QIODevice from collecting bytes itself, so each scanner read reaches
        // readData.
        Trickle(QByteArray data, qint64 step) : m_data(std::move(data)), m_step(step) {
            open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        }
        bool isSequential() const override { return true; }

      protected:
        qint64 readData(char* out, qint64 max) override {
            // For example, with a step of 7, 10 bytes left and room for 4096, the read hands out 7
            // bytes. It returns 0 once the data is used up.
            const qint64 n = std::min({max, m_step, static_cast<qint64>(m_data.size()) - m_at});
            std::memcpy(out, m_data.constData() + m_at, static_cast<size_t>(n));
            m_at += n;
            return n;
        }
        // The device is read-only, so every write fails.
        qint64 writeData(const char*, qint64) override { return -1; }

      private:
        QByteArray m_data;
        qint64 m_step;
        qint64 m_at = 0;
    };
    // Flattens the three fields of each entry into one list, so the whole-buffer scan and the
    // streamed scan compare directly.
    const auto scan = [](LogScanner& scanner) {
        std::vector<std::string> fields;
        LogFields f;
        while (scanner.next(f))
            for (QByteArrayView v : {f.code, f.text, f.timestamp})
                fields.emplace_back(v.data(), static_cast<size_t>(v.size()));
        return fields;
    };
    // Quotes, CR and LF let the random reads split CR LF pairs and quoted fields.
    const char alphabet[] = {'"', '\r', '\n', ' ', 'a', 'b', '0', '\t'};
    // A fixed seed makes a failing round reproducible.
    std::mt19937 random(20010131);
    for (int round = 0; round < 60; ++round) {
        // Mostly short files; every tenth one long enough to pass the point where read lines are let go.
        const int length = round % 10 == 9 ? 700 * 1024 : static_cast<int>(random() % 300);
        QByteArray contents;
        for (int i = 0; i < length; ++i)
            contents.append(alphabet[random() % sizeof alphabet]);
        LogScanner whole(contents);
        const auto expected = scan(whole);
        for (qint64 step : {1, 2, 7, 4096}) {
            // Long files are streamed only in 4096-byte reads, which keeps the test's run time
            // bounded.
            if (length > 4096 && step < 4096)
                continue;
            Trickle device(contents, step);
            LogScanner streamed(device);
            ASSERT_EQ(scan(streamed), expected) << "round " << round << ", step " << step;
            EXPECT_FALSE(streamed.failed());
        }
    }
}

// Random files made of the characters that matter to the format: whatever the file holds, a write keeps
// every entry a reader finds in it (quotes and line breaks inside a field made storable) and leaves a
// well-formed log whose count equals its entries.
TEST(LogFile, RandomFilesNeverLoseReadableEntries) {
    // Quote and LF appear twice in the alphabet, so they are drawn twice as often. NUL and high
    // bytes test the bytes that fall outside plain text.
    const char alphabet[] = {'"', '"', '\r', '\n', '\n', ' ',  ',',    '0',
                             '1', '9', '-',  'a',  'Z',  '\0', '\x80', '\xff'};
    std::mt19937 random(20010131);
    QTemporaryDir dir;
    MemorySettingsStore store;
    Settings settings{store};
    FakeClock clock;
    Services ctx;
    EventLog log{dir.path() + QLatin1Char('/'), &settings, &clock};
    ctx.store = &store;
    ctx.settings = &settings;
    ctx.clock = &clock;
    ctx.dataFolder = dir.path() + QLatin1Char('/');
    ctx.log = &log;
    const QString path = ctx.dataFile(QStringLiteral("usage.log"));
    // sanitizeItemText gives the form the writer stores, so surviving entries are compared after
    // it.
    const auto storable = [](const QString& t) { return sanitizeItemText(t); };
    for (int round = 0; round < 200; ++round) {
        QByteArray contents;
        const int length = static_cast<int>(random() % 160);
        for (int i = 0; i < length; ++i)
            contents.append(alphabet[random() % sizeof alphabet]);
        // Half of the files start with a count line from 0 to 6, which may or may not match their
        // entries.
        if (round % 2 == 0)
            contents.prepend(" " + QByteArray::number(static_cast<int>(random() % 7)) + " \r\n");
        writeBytes(path, contents);
        // The file exists, so readLog is expected to return a value, even when it holds no
        // entries.
        const std::vector<LogEntry> before = readLog(path).value();

        eventLog(ctx).write(EventCode::Accessed);
        std::vector<LogEntry> expected;
        expected.reserve(before.size() + 1);
        for (const LogEntry& e : before)
            expected.push_back({storable(e.code), storable(e.text), storable(e.timestamp)});
        expected.push_back(E("01", "Accessed", "2001/01/31 03:07:09 PM"));
        ASSERT_EQ(readLog(path).value(), expected) << "file: " << contents.toPercentEncoding().toStdString();
        ASSERT_EQ(readBytes(path), logBytes(expected))
            << "file: " << contents.toPercentEncoding().toStdString();
    }
}

TEST(LogFile, ReadLogTakesTheEntriesPresent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("usage.log"));
    // A missing file gives no value, not an empty list.
    EXPECT_FALSE(readLog(path).has_value());
    // The count claims 9 entries, but only the one entry actually present is returned.
    writeBytes(path, " 9 \r\n\"01\"\r\n\"Accessed\"\r\n\"2001/01/31 03:07:09 PM\"\r\n");
    const auto read = readLog(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, std::vector<LogEntry>{E("01", "Accessed", "2001/01/31 03:07:09 PM")});
}

TEST(LogFile, LoggingTestIsRecordLogLeadingNumberOne) {
    struct Case {
        const char* recordLog;
        bool on;
    };
    // Values whose leading number is one turn logging on (1, 1.0, 1abc). The values 2, -1, 0.5,
    // True, text and the empty string leave it off.
    const Case cases[] = {
        {"1", true},  {"1.0", true},   {"1abc", true}, {"", false},    {"0", false},
        {"2", false}, {"True", false}, {"-1", false},  {"abc", false}, {"0.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordLog);
        QTemporaryDir dir;
        MemorySettingsStore store;
        Settings settings{store};
        FakeClock clock;
        Services ctx;
        EventLog log{dir.path() + QLatin1Char('/'), &settings, &clock};
        ctx.store = &store;
        ctx.settings = &settings;
        ctx.clock = &clock;
        ctx.dataFolder = dir.path() + QLatin1Char('/');
        ctx.log = &log;
        store.save(Key::RecordLog, QLatin1String(c.recordLog));
        EXPECT_EQ(eventLog(ctx).loggingOn(), c.on);
        eventLog(ctx).record(EventCode::Accessed);
        // record writes the file only while logging is on.
        EXPECT_EQ(QFile::exists(ctx.dataFile(QStringLiteral("usage.log"))), c.on);
    }
}
