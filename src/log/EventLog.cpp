#include "log/EventLog.h"

#include "log/LogScanner.h"

#include "config/Clock.h"
#include "config/ItemFile.h"
#include "config/LogCategories.h"
#include "config/Settings.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <map>

// usage.log is a count line (" 3 ") followed by three quoted lines per entry (code, event text, timestamp),
// CR LF line ends, Windows-1252.
//
// How an entry is written. Rewriting the whole log for every entry makes each entry cost as much as the
// log is long, so the writer appends instead:
//
//  * The first write to a log in this run (or after anything else changed the file) reads the whole file
//    and rebuilds it from the entries actually present. When the file already is exactly that rebuild
//    (well-formed, and its count equals its entries) it is kept as it is and remembered; otherwise it is
//    repaired by one atomic rewrite that also carries the new entry.
//  * Later writes check that the file is still the one remembered (device, inode, size, change times,
//    and the bytes of the count line and of the end of the file). If so, the entry is appended and the
//    count line is rewritten in place; this costs the same for a log of ten entries or of a million.
//  * When the count grows a digit (" 9 " to " 10 ") the count line no longer fits in place: the log is
//    rewritten once, atomically, with the new entry.
//
// A crash can therefore leave at most an appended entry that the count line does not include yet (or a
// torn one). Nothing of that survives into a count that lies: a crash ends the run, and the next run does
// not know the file, so its first write rescans it and repairs the count from the entries present. The
// same holds for a log edited or copied by hand, or written by another copy of the program.

namespace wh {

namespace {

constexpr const char* kLogFileName = "usage.log";
// The temporary copy older writers kept beside the log while writing; this writer never needs one, but
// removes one left behind so that it never outlives a write.
constexpr const char* kTempFileName = "temp.tmp";

constexpr std::array<const char*, 26> kEventTexts{{
    "Reset Log",
    "Accessed",
    "Attempted Shutdown",
    "Completed Shutdown",
    "Attempted Restart",
    "Completed Restart",
    "Attempted Admin Login",
    "Failed Admin Login - ",
    "Completed Admin Login - Admin",
    "Run Program - ",
    "Admin Password Change - Admin",
    "Admin Password Change - Root",
    "Settings Changed",
    "Added Button - ",
    "Edited Button - ",
    "Viewed Log",
    "Completed Admin Login - Root",
    "Entered MS-DOS Mode",
    "Started Screen Saver",
    "Exited Screen Saver",
    "Completed User Login - ",
    "Failed User Login - ",
    "Logged Out",
    "Auto-Load File Installed",
    "Auto-Load File Created",
    "Floppy Explorer Opened",
}};

bool takesCallerText(EventCode code) {
    switch (code) {
    case EventCode::AdminLoginFailed:
    case EventCode::ProgramRun:
    case EventCode::ButtonAdded:
    case EventCode::ButtonEdited:
    case EventCode::UserLogin:
    case EventCode::UserLoginFailed:
        return true;
    default:
        return false;
    }
}

// ----- the file format, on bytes -----

struct RawEntry {
    QByteArray code;
    QByteArray text;
    QByteArray timestamp;
};

QByteArray CountLine(qint64 count) {
    return ' ' + QByteArray::number(count) + " \r\n";
}

// A field as stored: in double quotes. The format has no escape, so a quote becomes an apostrophe and a
// line break a blank (only fields recovered from a damaged file can still hold them here).
void appendField(QByteArray& out, QByteArray field) {
    field.replace('"', '\'').replace('\r', ' ').replace('\n', ' ');
    out.append('"').append(field).append("\"\r\n");
}

void appendEntry(QByteArray& out, const RawEntry& e) {
    appendField(out, e.code);
    appendField(out, e.text);
    appendField(out, e.timestamp);
}

QByteArray serialize(const std::vector<RawEntry>& entries) {
    QByteArray out = CountLine(static_cast<qint64>(entries.size()));
    for (const RawEntry& e : entries)
        appendEntry(out, e);
    return out;
}

// The entries a log file actually holds, whatever its count line says (see LogScanner).
std::vector<RawEntry> parseEntries(const QByteArray& data) {
    std::vector<RawEntry> entries;
    LogScanner scan(data);
    LogFields f;
    while (scan.next(f))
        entries.push_back({f.code.toByteArray(), f.text.toByteArray(), f.timestamp.toByteArray()});
    return entries;
}

// The entry count of a log that is exactly as this writer writes it: the count line " N " (no leading
// zeros) and 3N lines, each a field in double quotes with no quote or line break inside, each ended by
// CR LF. No value for anything else. One quick pass with no copying, so a long log is checked fast.
std::optional<qint64> wellFormedCount(const QByteArray& data) {
    const char* p = data.constData();
    const char* const end = p + data.size();
    if (p == end || *p++ != ' ')
        return std::nullopt;
    const char* digits = p;
    qint64 count = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - digits < 18)
        count = count * 10 + (*p++ - '0');
    if (p == digits || (*digits == '0' && p - digits > 1) || end - p < 3 || p[0] != ' ' || p[1] != '\r' ||
        p[2] != '\n')
        return std::nullopt;
    p += 3;
    qint64 lines = 0;
    while (p < end) {
        if (*p != '"')
            return std::nullopt;
        const char* inner = p + 1;
        const auto* close =
            static_cast<const char*>(std::memchr(inner, '"', static_cast<size_t>(end - inner)));
        if (close == nullptr || end - close < 3 || close[1] != '\r' || close[2] != '\n')
            return std::nullopt;
        const auto innerSize = static_cast<size_t>(close - inner);
        if (std::memchr(inner, '\n', innerSize) != nullptr || std::memchr(inner, '\r', innerSize) != nullptr)
            return std::nullopt;
        p = close + 3;
        ++lines;
    }
    if (lines != count * 3)
        return std::nullopt;
    return count;
}

// ----- the log files this run has checked -----

// What this run last left in a log file. A file that still matches is known to be well-formed with a
// true count, so an entry can be appended without reading the file.
struct KnownLog {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    qint64 count = 0;
    QByteArray countLine; // the file's first bytes
    QByteArray tail;      // the file's last bytes (up to kTailBytes)
};

constexpr qsizetype kTailBytes = 64;

} // namespace

// What one event log remembers of the files it wrote.
struct LogMemory {
    std::map<QString, KnownLog> files;
};

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameFile(const KnownLog& k, const struct stat& st) {
    return k.device == st.st_dev && k.inode == st.st_ino && k.size == st.st_size &&
           sameTime(k.modified, st.st_mtim) && sameTime(k.changed, st.st_ctim);
}

void Remember(LogMemory& memory, const QString& path, const struct stat& st, qint64 count, QByteArray tail) {
    KnownLog k;
    k.device = st.st_dev;
    k.inode = st.st_ino;
    k.size = st.st_size;
    k.modified = st.st_mtim;
    k.changed = st.st_ctim;
    k.count = count;
    k.countLine = CountLine(count);
    k.tail = tail.size() > kTailBytes ? tail.right(kTailBytes) : std::move(tail);
    memory.files[path] = std::move(k);
}

void forget(LogMemory& memory, const QString& path) {
    memory.files.erase(path);
}

// Remembers the file as it stands on disk after this run wrote it whole.
void rememberFile(LogMemory& memory, const QString& path, qint64 count, const QByteArray& contents) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_size == contents.size())
        Remember(memory, path, st, count, contents.right(kTailBytes));
    else
        forget(memory, path);
}

// ----- small POSIX helpers -----

class Fd {
  public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

  private:
    int m_fd;
};

bool writeAllAt(int fd, const char* data, qsizetype size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // nothing taken and no error given: the disk has no room for it
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool readAllAt(int fd, char* data, qsizetype size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // nothing taken and no error given: the disk has no room for it
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool bytesAt(int fd, off_t offset, const QByteArray& expected) {
    QByteArray buf(expected.size(), Qt::Uninitialized);
    return readAllAt(fd, buf.data(), buf.size(), offset) && buf == expected;
}

enum class Append { Done, NeedsFullWrite };

// Appends to a log this run knows: the entry goes at the end, then the count line is rewritten in place.
Append appendToKnownLog(LogMemory& memory, const QString& path, const QByteArray& entry) {
    auto it = memory.files.find(path);
    if (it == memory.files.end())
        return Append::NeedsFullWrite;
    const KnownLog known = it->second;

    Fd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !sameFile(known, st) ||
        !bytesAt(fd.get(), 0, known.countLine) ||
        !bytesAt(fd.get(), st.st_size - known.tail.size(), known.tail)) {
        forget(memory, path);
        return Append::NeedsFullWrite;
    }
    const QByteArray countLine = CountLine(known.count + 1);
    if (countLine.size() != known.countLine.size())
        return Append::NeedsFullWrite; // the count grows a digit

    if (!writeAllAt(fd.get(), entry.constData(), entry.size(), st.st_size)) {
        // The entry's text may hold what was typed at a prompt: the warning names the file and the reason.
        qCWarning(lcLog).noquote() << "cannot add an entry to" << path << "-" << qt_error_string(errno);
        // A full disk: take back whatever part of the entry was written; the log stays as it was.
        // When the cut or the look at the file fails, the next write rescans and repairs.
        if (::ftruncate(fd.get(), st.st_size) == 0 && ::fstat(fd.get(), &st) == 0)
            Remember(memory, path, st, known.count, known.tail);
        else
            forget(memory, path);
        return Append::Done;
    }
    if (!writeAllAt(fd.get(), countLine.constData(), countLine.size(), 0) || ::fstat(fd.get(), &st) != 0) {
        qCWarning(lcLog).noquote() << "cannot update the count line of" << path << "-"
                                   << qt_error_string(errno);
        forget(memory, path); // the count line lags behind the entries: the next write repairs it
        return Append::Done;
    }
    Remember(memory, path, st, known.count + 1, known.tail + entry);
    return Append::Done;
}

// Replaces the log atomically (temporary file, flush, rename), mode 0600. The count line goes out in a
// write of its own: Linux caches a file written in one piece in large folios, and a small write into one
// of those costs time in proportion to its size, so the in-place count updates that follow would slow
// down as the log grows. Written apart, the count line sits in a small page of its own.
bool replaceLog(const QString& path, const QByteArray& contents) {
    const qsizetype head = contents.indexOf('\n') + 1;
    QSaveFile f(path);
    const auto fail = [&f, &path] {
        qCWarning(lcLog).noquote() << "cannot write" << path << "-" << f.errorString();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(contents.constData(), head) != head ||
        f.write(contents.constData() + head, contents.size() - head) != contents.size() - head) {
        fail(); // before cancelWriting(), which puts its own text in place of the write's
        f.cancelWriting();
        return false;
    }
    return f.commit() || fail();
}

// Reads the whole log, keeps it when it is well-formed and its count is true, and otherwise rewrites it
// from the entries actually present, atomically. The new entry is written in either case.
void writeCheckingWholeLog(LogMemory& memory, const QString& path, const QByteArray& entry) {
    QByteArray data;
    QFile file(path);
    if (file.exists()) {
        // A log that cannot be read is left alone rather than replaced; the entry is lost.
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            qCWarning(lcLog).noquote()
                << "cannot add an entry to" << path << "- it cannot be read:" << file.errorString();
            return;
        }
        file.close();
    }

    QByteArray rebuilt;
    qint64 count = 0;
    if (const auto wellFormed = wellFormedCount(data)) {
        // Sound as it stands: remember it and append in place (unless the count grows a digit).
        count = *wellFormed;
        rememberFile(memory, path, count, data);
        if (appendToKnownLog(memory, path, entry) == Append::Done)
            return;
        rebuilt = std::move(data);
    } else {
        const std::vector<RawEntry> entries = parseEntries(data);
        count = static_cast<qint64>(entries.size());
        data.clear();
        rebuilt = serialize(entries);
    }
    QByteArray contents = CountLine(count + 1);
    contents.reserve(rebuilt.size() + entry.size() + 4);
    contents.append(QByteArrayView(rebuilt).sliced(CountLine(count).size())).append(entry);
    rebuilt.clear();
    if (replaceLog(path, contents))
        rememberFile(memory, path, count + 1, contents);
    else
        forget(memory, path);
}

QByteArray entryBytes(EventCode code, const QString& eventText, const QDateTime& when) {
    QByteArray out;
    appendField(out, eventCodeField(code).toLatin1());
    appendField(out, toCp1252(sanitizeItemText(eventText)));
    appendField(out, logTimestamp(when).toLatin1());
    return out;
}

void removeTempFile(const QString& folder) {
    ::unlink(QFile::encodeName(folder + QLatin1String(kTempFileName)).constData());
}

} // namespace

QString eventText(EventCode code) {
    const auto index = static_cast<size_t>(code);
    return index < kEventTexts.size() ? QLatin1String(kEventTexts[index]) : QString();
}

QString eventCodeField(EventCode code) {
    return QString::asprintf("%02d", static_cast<int>(code));
}

QString logTimestamp(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d %s", d.year(), d.month(), d.day(), hour12,
                             t.minute(), t.second(), t.hour() < 12 ? "AM" : "PM");
}

EventLog::EventLog(QString dataFolder, const Settings* settings, const Clock* clock)
    : m_folder(std::move(dataFolder)), m_settings(settings), m_clock(clock),
      m_memory(std::make_shared<LogMemory>()) {}

QString EventLog::fileName() const {
    return m_folder + QLatin1String(kLogFileName);
}

bool EventLog::loggingOn() const {
    return m_settings != nullptr && m_settings->recordLog();
}

void EventLog::write(EventCode code, const QString& text) const {
    QString entryText = eventText(code);
    if (takesCallerText(code))
        entryText += text;
    const QDateTime now = m_clock ? m_clock->now() : QDateTime::currentDateTime();
    const QByteArray entry = entryBytes(code, entryText, now);

    const QString path = fileName();
    LogMemory& memory = *m_memory;
    if (appendToKnownLog(memory, path, entry) == Append::NeedsFullWrite)
        writeCheckingWholeLog(memory, path, entry);
    removeTempFile(m_folder);
}

void EventLog::record(EventCode code, const QString& text) const {
    if (loggingOn())
        write(code, text);
}

bool EventLog::reset() const {
    const QString path = fileName();
    LogMemory& memory = *m_memory;
    const QByteArray contents = CountLine(0);
    const bool ok = replaceLog(path, contents);
    if (ok)
        rememberFile(memory, path, 0, contents);
    else
        forget(memory, path);
    removeTempFile(m_folder);
    return ok;
}

EventLog& eventLog(const Services& ctx) {
    return *ctx.log;
}

std::optional<std::vector<LogEntry>> readLog(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    std::vector<LogEntry> out;
    for (const RawEntry& e : parseEntries(data))
        out.push_back({fromCp1252(e.code), fromCp1252(e.text), fromCp1252(e.timestamp)});
    return out;
}

} // namespace wh
