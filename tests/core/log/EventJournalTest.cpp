/*
 * Tests the fields each event hands to the system journal, the fixed message identifiers, and
 * delivery over the journal's datagram socket. journalFields builds NAME=value fields, which asMap
 * and parseDatagram turn into maps for comparison. For delivery, a forked child makes a private
 * mount namespace, mounts a tmpfs over /run and binds its own socket at the journal path. It
 * writes events through EventLog, times the writes with no journal, a fast one and one that never
 * reads, and reports back over a pipe. The parent then checks the four datagrams and the timings.
 */
#include "log/EventJournal.h"
#include "log/EventLog.h"

#include "config/Clock.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "platform/fake/FakePlatform.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace wh;

namespace {

using Fields = std::map<std::string, std::string>;

// Splits each field at its first '=' into name and value. A repeated name keeps its last value.
Fields asMap(const std::vector<QByteArray>& fields) {
    Fields out;
    for (const QByteArray& f : fields) {
        const qsizetype eq = f.indexOf('=');
        out[f.left(eq).toStdString()] = f.mid(eq + 1).toStdString();
    }
    return out;
}

// One datagram of the journal's native protocol: "NAME=value\n", or "NAME\n", a 64-bit little-endian
// length, the value and "\n" for a value that holds a line break.
Fields parseDatagram(const QByteArray& d) {
    Fields out;
    qsizetype at = 0;
    // A line with '=' is a plain field. Otherwise an 8-byte length follows the name line. For the
    // value "a\nb" the length is 3, so the value is the 3 bytes after the length and parsing
    // resumes at end + 9 + 3 + 1, past the closing "\n".
    while (at < d.size()) {
        const qsizetype end = d.indexOf('\n', at);
        // Trailing bytes without a line end are dropped.
        if (end < 0)
            break;
        const QByteArray line = d.mid(at, end - at);
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0) {
            out[line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
            at = end + 1;
        } else {
            quint64 size = 0;
            std::memcpy(&size, d.constData() + end + 1, 8);
            out[line.toStdString()] = d.mid(end + 9, static_cast<qsizetype>(size)).toStdString();
            at = end + 9 + static_cast<qsizetype>(size) + 1;
        }
    }
    return out;
}

// What a log keeps of the typed password: each case's clear text must reach neither field.
struct Case {
    EventCode code;
    QString callerText;
    std::string message; // as usage.log holds it after the masking callers do
    std::string detail;  // "-" when the code carries no caller text
};

} // namespace

// Each caller text goes through journalFields with a fixed timestamp, and no field may contain the
// clear-text password. The cases show that the part after the last ", " is replaced by asterisks.
// "o, k, " is kept, an empty remainder stays empty, and an admin text of False passes through as
// it is.
TEST(EventJournal, FieldsOfEveryEventCarryNoPassword) {
    const std::vector<Case> cases{
        {EventCode::Accessed, QStringLiteral("ignored"), "Accessed", "-"},
        {EventCode::AdminLoginFailed, QStringLiteral("hunter2"), "Failed Admin Login - ********", "********"},
        {EventCode::AdminLoginFailed, QStringLiteral("********"), "Failed Admin Login - ********",
         "********"},
        {EventCode::AdminLoginFailed, QStringLiteral("False"), "Failed Admin Login - False", "False"},
        {EventCode::AdminLoginFailed, QString(), "Failed Admin Login - ", ""},
        {EventCode::UserLoginFailed, QStringLiteral("bob, hunter2"), "Failed User Login - bob, ********",
         "bob, ********"},
        {EventCode::UserLoginFailed, QStringLiteral("o, k, hunter2"), "Failed User Login - o, k, ********",
         "o, k, ********"},
        {EventCode::UserLoginFailed, QStringLiteral("bob, "), "Failed User Login - bob, ", "bob, "},
        {EventCode::UserLoginFailed, QStringLiteral("hunter2"), "Failed User Login - ********", "********"},
        {EventCode::ProgramRun, QStringLiteral("Say \"hi\"\r\nnow"), "Run Program - Say 'hi' now",
         "Say 'hi' now"},
        {EventCode::UserLogin, QStringLiteral("Zoë ☃"), "Completed User Login - Zoë ?", "Zoë ?"},
        {EventCode::ShellRestarted, QStringLiteral("killed by signal 9"),
         "Shell Restarted - killed by signal 9", "killed by signal 9"},
        {EventCode::AutoLoadInstalled, {}, "Auto-Load File Installed", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Fields f = asMap(journalFields(c.code, c.callerText, QStringLiteral("2001/01/31 03:07:09 PM")));
        EXPECT_EQ(f.at("MESSAGE"), c.message);
        EXPECT_EQ(f.at("WARDENHOUSE_TEXT"), c.message);
        // The detail field may be absent; an absent field compares as "-".
        EXPECT_EQ(f.count("WARDENHOUSE_DETAIL") ? f.at("WARDENHOUSE_DETAIL") : "-", c.detail);
        EXPECT_EQ(f.at("SYSLOG_IDENTIFIER"), "wardenhouse");
        EXPECT_EQ(f.at("WARDENHOUSE_EVENT"), eventCodeField(c.code).toStdString());
        EXPECT_EQ(f.at("MESSAGE_ID"), eventMessageId(c.code).toStdString());
        EXPECT_EQ(f.at("WARDENHOUSE_TIME"), "2001/01/31 03:07:09 PM");
        for (const auto& [name, value] : f)
            EXPECT_EQ(value.find("hunter2"), std::string::npos) << name;
    }
    // These are the syslog levels for a warning and for information.
    EXPECT_EQ(asMap(journalFields(EventCode::UserLoginFailed, {}, {})).at("PRIORITY"), "4");
    EXPECT_EQ(asMap(journalFields(EventCode::Accessed, {}, {})).at("PRIORITY"), "6");
}

// Codes 0 to 26 must each give 32 lowercase hex characters, all distinct. One identifier is pinned
// so that any change to how identifiers are produced shows here. Code 27 lies past the range and
// gives an empty identifier.
TEST(EventJournal, MessageIdsAreFixedAndDistinct) {
    std::set<QByteArray> seen;
    for (int code = 0; code <= 26; ++code) {
        const QByteArray id = eventMessageId(static_cast<EventCode>(code));
        EXPECT_EQ(id.size(), 32) << code;
        EXPECT_TRUE(
            std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 27U);
    EXPECT_EQ(eventMessageId(EventCode::Accessed), "bf02b2376d2c4016b768bfe439568ff1");
    EXPECT_TRUE(eventMessageId(static_cast<EventCode>(27)).isEmpty());

    // The README's table is what log collectors are set up from.
    QFile readme(QStringLiteral(WH_TEST_DATA "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // Matches table rows of a two-digit code and a backquoted identifier, with the next cell left
    // unconsumed by the lookahead. Every row found must agree with eventMessageId, and exactly 27
    // rows must be present.
    const QRegularExpression cell(QStringLiteral("\\| (\\d\\d) \\| `([0-9a-f]{32})` (?=\\|)"));
    int listed = 0;
    for (auto it = cell.globalMatch(text); it.hasNext(); ++listed) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(2).toLatin1(), eventMessageId(static_cast<EventCode>(m.captured(1).toInt())));
    }
    EXPECT_EQ(listed, 27);
}

namespace {

// What the child process below reports back to the test.
struct JournalRun {
    std::vector<Fields> received;
    double noJournalMicros = 0; // average cost of one entry written with no journal socket
    double journalMicros = 0;   // the same with a journal that takes them
    double stuckMillis = 0;     // handing 2,000 events to a journal that takes none
    bool stuckFlushed = true;
};

// The child exits with this status when the namespace cannot be set up. The parent then skips the
// test instead of failing it.
constexpr int kSkip = 77;

// Loops because a pipe write may be partial. An error exits the child with status 3, which fails
// the parent's exit-status check.
void putBytes(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0)
            ::_exit(3);
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// The time since start divided by count, giving the average per entry in microseconds.
double microsSince(std::chrono::steady_clock::time_point start, int count) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           count;
}

// In a mount namespace of its own, with a private /run: the journal socket is a datagram socket of the
// test's, so the program's events arrive here rather than in the machine's journal.
[[noreturn]] void runChild(int out, const QString& folder) {
    // Making every mount private before mounting the tmpfs keeps the new /run from propagating
    // outside this namespace. Any failed step means the setup is unavailable here, which ends in
    // kSkip.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/run", "tmpfs", 0, "mode=0755") != 0)
        ::_exit(kSkip);
    ::mkdir("/run/systemd", 0755);
    ::mkdir("/run/systemd/journal", 0755);

    MemorySettingsStore store;
    Settings settings(store);
    FakeClock clock;
    EventLog log(folder, &settings, &clock);

    // No journal: the entries cost what the file costs.
    constexpr int kQuiet = 200;
    // This first write happens outside the timed loop, so creating the log file does not count
    // toward the average.
    log.write(EventCode::Accessed);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kQuiet; ++i)
        log.write(EventCode::Accessed);
    // Waits, up to the timeout, for the events already handed to the journal sender. That hand-off
    // stays inside the timed span.
    flushJournal(std::chrono::seconds(5));
    const double quiet = microsSince(start, kQuiet);

    const int sock = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, "/run/systemd/journal/socket");
    // Status 4 ends the child without a report, which the parent's exit-status check rejects.
    if (sock < 0 || ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        ::_exit(4);

    // The order and texts of these four events are what the parent expects. The admin failure
    // carries the clear-text password to prove it is masked before sending.
    log.write(EventCode::ProgramRun, QStringLiteral("Notepad"));
    log.write(EventCode::AdminLoginFailed, QStringLiteral("hunter2"));
    log.write(EventCode::UserLoginFailed, QStringLiteral("bob, ********"));
    log.write(EventCode::ShellRestarted, QStringLiteral("killed by signal 9"));
    flushJournal(std::chrono::seconds(5));
    std::vector<QByteArray> datagrams;
    QByteArray buf(65536, '\0');
    // Drains every queued datagram without blocking. recv fails once the queue is empty, which
    // ends the loop.
    for (;;) {
        const ssize_t n = ::recv(sock, buf.data(), static_cast<size_t>(buf.size()), MSG_DONTWAIT);
        if (n < 0)
            break;
        datagrams.push_back(buf.left(n));
    }

    // A journal that reads as fast as it can, as journald does, costs little more than none.
    std::atomic<bool> stop{false};
    // The reader polls with a 20 ms timeout so that it sees stop soon after it is set. Everything
    // it reads is thrown away.
    std::thread reader([&] {
        QByteArray scratch(65536, '\0');
        pollfd p{sock, POLLIN, 0};
        while (!stop) {
            if (::poll(&p, 1, 20) > 0)
                ::recv(sock, scratch.data(), static_cast<size_t>(scratch.size()), MSG_DONTWAIT);
        }
    });
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kQuiet; ++i)
        log.write(EventCode::Accessed);
    flushJournal(std::chrono::seconds(5));
    const double taking = microsSince(start, kQuiet);
    // The reader is stopped and joined before the stuck phase, so nothing drains the socket from
    // here on.
    stop = true;
    reader.join();

    // A journal that takes nothing: the datagram queue fills and the sender waits; the caller does not.
    start = std::chrono::steady_clock::now();
    // Fields go straight to sendToJournal with no reader. The socket queue fills, and the timing
    // shows whether handing over the events blocks the caller.
    for (int i = 0; i < 2000; ++i)
        sendToJournal(journalFields(EventCode::Accessed, {}, {}));
    const double stuck =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The reader never drains the socket, so this flush is expected to time out and return false.
    // The parent checks that as 0.
    const bool flushed = flushJournal(std::chrono::milliseconds(200));

    // The report is a count, then each datagram as a 32-bit size and its bytes, then four doubles.
    // The parent reads them in the same order.
    const auto count = static_cast<quint32>(datagrams.size());
    putBytes(out, &count, sizeof count);
    for (const QByteArray& d : datagrams) {
        const auto size = static_cast<quint32>(d.size());
        putBytes(out, &size, sizeof size);
        putBytes(out, d.constData(), d.size());
    }
    for (double v : {quiet, taking, stuck, flushed ? 1.0 : 0.0})
        putBytes(out, &v, sizeof v);
    ::_exit(0);
}

// Returns false on end of file or error, so a child that died partway through its report leaves
// complete false.
bool readExactly(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

TEST(EventJournal, EventsArriveAtTheJournalSocket) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    // runChild never returns, so only the parent continues past this branch. The parent closes its
    // write end so that the reads see end of file once the child exits.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        runChild(pipeFds[1], dir.path() + QLatin1Char('/'));
    }
    ::close(pipeFds[1]);
    JournalRun run;
    quint32 count = 0;
    bool complete = readExactly(pipeFds[0], &count, sizeof count);
    for (quint32 i = 0; complete && i < count; ++i) {
        quint32 size = 0;
        complete = readExactly(pipeFds[0], &size, sizeof size);
        QByteArray d(static_cast<qsizetype>(size), '\0');
        complete = complete && readExactly(pipeFds[0], d.data(), size);
        run.received.push_back(parseDatagram(d));
    }
    double values[4] = {};
    complete = complete && readExactly(pipeFds[0], values, sizeof values);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkip)
        GTEST_SKIP() << "a private mount namespace (unshare -m, a tmpfs over /run) is not possible here: "
                        "run as root to see the events arrive at a journal socket";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(complete);

    // Exactly four datagrams means the writes made before the socket was bound did not arrive
    // later.
    ASSERT_EQ(run.received.size(), 4U);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"09", "Run Program - Notepad"},
        {"07", "Failed Admin Login - ********"},
        {"21", "Failed User Login - bob, ********"},
        {"26", "Shell Restarted - killed by signal 9"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const Fields& f = run.received[i];
        EXPECT_EQ(f.at("WARDENHOUSE_EVENT"), expected[i].first);
        EXPECT_EQ(f.at("MESSAGE"), expected[i].second);
        EXPECT_EQ(f.at("SYSLOG_IDENTIFIER"), "wardenhouse");
        EXPECT_EQ(f.at("MESSAGE_ID").size(), 32U);
        for (const auto& [name, value] : f)
            EXPECT_EQ(value.find("hunter2"), std::string::npos) << name;
    }
    // Nothing waits on the journal: with none, with one, or with one that takes nothing.
    std::printf("one entry: %.1f us without a journal, %.1f us with one; 2000 events to a stuck journal "
                "handed over in %.1f ms\n",
                values[0], values[1], values[2]);
    // Handing 2,000 events to the stuck journal must take under half a second.
    EXPECT_LT(values[2], 500.0);
    EXPECT_EQ(values[3], 0.0) << "the stuck journal took every event";
}
