#include "log/EventLog.h"

#include "log/EventJournal.h"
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

#include <algorithm>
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
//    through, a chunk at a time, so that a log of any length costs the same memory. When the file is
//    exactly as this writer writes it (well-formed, and its count equals its entries; its last line may
//    lack its line end) it is kept as it is and remembered; otherwise it is repaired by one atomic rewrite
//    from every entry a reader finds in it, with the new entry after them.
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

constexpr std::array<const char*, 27> kEventTexts{{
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
    "Shell Restarted - ",
}};

// ----- the file format, on bytes -----

QByteArray CountLine(qint64 count) {
    return ' ' + QByteArray::number(count) + " \r\n";
}

// A field as stored: in double quotes. The format has no escape, so a quote becomes an apostrophe and a
// line break a blank (only fields recovered from a damaged file can still hold them here).
void appendField(QByteArray& out, QByteArrayView field) {
    out.append('"');
    const qsizetype from = out.size();
    out.append(field);
    char* p = out.data();
    for (qsizetype i = from; i < out.size(); ++i) {
        if (p[i] == '"')
            p[i] = '\'';
        else if (p[i] == '\r' || p[i] == '\n')
            p[i] = ' ';
    }
    out.append("\"\r\n");
}

// The count of a count line exactly as this writer writes it (" 12 ": no leading zeros).
std::optional<qint64> countOf(QByteArrayView line) {
    if (line.size() < 3 || line.size() > 20 || line.front() != ' ' || line.back() != ' ')
        return std::nullopt;
    const QByteArrayView digits = line.sliced(1, line.size() - 2);
    if (digits.size() > 1 && digits.front() == '0')
        return std::nullopt;
    qint64 count = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + (c - '0');
    }
    return count;
}

bool isStoredField(QByteArrayView line) {
    return line.size() >= 2 && line.front() == '"' && line.back() == '"' &&
           std::memchr(line.data() + 1, '"', static_cast<size_t>(line.size() - 2)) == nullptr;
}

// A log exactly as this writer writes it: the count line and 3 × count lines, each a field in double
// quotes with no quote inside, every line ended by CR LF; the last line may lack its line end (a file cut
// there, or saved by an editor that leaves it off), which costs nothing.
struct LogShape {
    qint64 count = 0;
    bool lacksFinalLineEnd = false;
};

// One pass over the file, a line at a time. No value for any other file, or when reading fails (see
// lines.failed()).
std::optional<LogShape> shapeOf(LogLines& lines) {
    const auto first = lines.next();
    const auto count = first ? countOf(lines.view(*first)) : std::nullopt;
    if (!count)
        return std::nullopt;
    LogLines::Ending ending = first->ending;
    qint64 fields = 0;
    while (const auto line = lines.next()) {
        if (ending != LogLines::Ending::CrLf || !isStoredField(lines.view(*line)))
            return std::nullopt;
        ending = line->ending;
        ++fields;
        lines.release();
    }
    if (lines.failed() || ending == LogLines::Ending::Other || fields != *count * 3)
        return std::nullopt;
    return LogShape{*count, ending == LogLines::Ending::None};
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

// Remembers the file as it stands on disk after this run wrote it whole (`size` bytes ending in `tail`).
void rememberWritten(LogMemory& memory, const QString& path, qint64 count, qint64 size, QByteArray tail) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_size == size)
        Remember(memory, path, st, count, std::move(tail));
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
        // The reason is taken first: the first warning of a run reads the logging rules, which sets errno.
        const QString reason = qt_error_string(errno);
        qCWarning(lcLog).noquote() << "cannot add an entry to" << path << "-" << reason;
        // A full disk: take back whatever part of the entry was written; the log stays as it was.
        // When the cut or the look at the file fails, the next write rescans and repairs.
        if (::ftruncate(fd.get(), st.st_size) == 0 && ::fstat(fd.get(), &st) == 0)
            Remember(memory, path, st, known.count, known.tail);
        else
            forget(memory, path);
        return Append::Done;
    }
    if (!writeAllAt(fd.get(), countLine.constData(), countLine.size(), 0) || ::fstat(fd.get(), &st) != 0) {
        const QString reason = qt_error_string(errno);
        qCWarning(lcLog).noquote() << "cannot update the count line of" << path << "-" << reason;
        forget(memory, path); // the count line lags behind the entries: the next write repairs it
        return Append::Done;
    }
    Remember(memory, path, st, known.count + 1, known.tail + entry);
    return Append::Done;
}

// Remembers a log this run has read through and found sound, when it still has the size it was read with.
void rememberChecked(LogMemory& memory, const QString& path, qint64 count, qint64 size) {
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    const qsizetype tailSize = static_cast<qsizetype>(std::min<qint64>(size, kTailBytes));
    QByteArray tail(tailSize, Qt::Uninitialized);
    if (fd.valid() && ::fstat(fd.get(), &st) == 0 && st.st_size == size &&
        readAllAt(fd.get(), tail.data(), tailSize, static_cast<off_t>(size - tailSize)))
        Remember(memory, path, st, count, std::move(tail));
    else
        forget(memory, path);
}

// Gives the last line of a sound log the line end it lacks, so that entries can follow it.
bool endLastLine(const QString& path, qint64 size) {
    Fd fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC));
    struct stat st {};
    return fd.valid() && ::fstat(fd.get(), &st) == 0 && st.st_size == size &&
           writeAllAt(fd.get(), "\r\n", 2, static_cast<off_t>(size));
}

// A new log, written beside the old one and put in its place atomically (temporary file, flush, rename),
// mode 0600. It goes out a buffer at a time, so that a long log is never held whole. The count line goes
// out in a write of its own: Linux caches a file written in one piece in large folios, and a small write
// into one of those costs time in proportion to its size, so the in-place count updates that follow would
// slow down as the log grows. Written apart, the count line sits in a small page of its own.
class LogRewrite {
  public:
    explicit LogRewrite(const QString& path) : m_path(path), m_file(path) {}

    // Starts the new log with its count line. A failure has been warned about.
    bool begin(const QByteArray& countLine) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail();
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return put(countLine);
    }
    void append(QByteArrayView bytes) {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kBufferBytes)
            flush();
    }
    // Puts the new log in place of the old one. A failure has been warned about; the old log stays.
    bool commit() {
        if (!flush() || !m_ok)
            return false;
        return m_file.commit() || fail();
    }
    // Drops the new log; the old one stays.
    void cancel() {
        if (m_file.isOpen())
            m_file.cancelWriting();
    }
    qint64 size() const { return m_size; }
    const QByteArray& tail() const { return m_tail; }

  private:
    static constexpr qsizetype kBufferBytes = 1024 * 1024;

    bool flush() {
        const bool ok = m_buffer.isEmpty() || put(m_buffer);
        m_buffer.clear();
        return ok;
    }
    bool put(QByteArrayView bytes) {
        if (!m_ok)
            return false;
        if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
            fail(); // before cancelWriting(), which puts its own text in place of the write's
            m_file.cancelWriting();
            return false;
        }
        m_size += bytes.size();
        m_tail.append(bytes.last(std::min(bytes.size(), kTailBytes)));
        m_tail = m_tail.right(kTailBytes);
        return true;
    }
    bool fail() {
        if (m_ok)
            qCWarning(lcLog).noquote() << "cannot write" << m_path << "-" << m_file.errorString();
        m_ok = false;
        return false;
    }

    QString m_path;
    QSaveFile m_file;
    QByteArray m_buffer;
    QByteArray m_tail;
    qint64 m_size = 0;
    bool m_ok = true;
};

void warnUnreadable(const QString& path, const QFile& file) {
    qCWarning(lcLog).noquote() << "cannot add an entry to" << path
                               << "- it cannot be read:" << file.errorString();
}

// Rewrites the log from the entries it actually holds (see LogScanner), the new entry after them, in two
// passes over the file (one counts the entries for the count line, one copies them), so that no more of
// the file is held than one entry. `file` is the log open for reading, or closed when there is none.
void rewriteFromEntries(LogMemory& memory, const QString& path, QFile& file, const QByteArray& entry) {
    qint64 count = 0;
    if (file.isOpen()) {
        LogFields f;
        file.seek(0);
        LogScanner counting(file);
        while (counting.next(f))
            ++count;
        if (counting.failed())
            return warnUnreadable(path, file);
    }
    LogRewrite out(path);
    if (!out.begin(CountLine(count + 1)))
        return forget(memory, path);
    if (file.isOpen()) {
        LogFields f;
        file.seek(0);
        LogScanner copying(file);
        QByteArray lines;
        qint64 copied = 0;
        while (copying.next(f)) {
            lines.clear();
            appendField(lines, f.code);
            appendField(lines, f.text);
            appendField(lines, f.timestamp);
            out.append(lines);
            ++copied;
        }
        if (copying.failed() || copied != count) {
            // Something else wrote to the log between the two passes: it stays as that left it.
            out.cancel();
            forget(memory, path);
            if (copying.failed())
                return warnUnreadable(path, file);
            qCWarning(lcLog).noquote()
                << "cannot add an entry to" << path << "- it changed while it was being read";
            return;
        }
    }
    out.append(entry);
    if (out.commit())
        rememberWritten(memory, path, count + 1, out.size(), out.tail());
    else
        forget(memory, path);
}

// The first write of a run to a log (or after anything else changed it) reads it through once, a chunk at
// a time. A sound log is kept as it is and remembered, and the entry appended in place; any other log, or
// one whose count grows a digit, is rewritten from the entries it holds, with the new entry.
void writeCheckingWholeLog(LogMemory& memory, const QString& path, const QByteArray& entry) {
    QFile file(path);
    if (file.exists()) {
        // A log that cannot be read is left alone rather than replaced; the entry is lost.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return warnUnreadable(path, file);
        std::optional<LogShape> shape;
        qint64 size = 0;
        {
            LogLines lines(file);
            shape = shapeOf(lines);
            if (lines.failed())
                return warnUnreadable(path, file);
            size = lines.bytesRead();
        }
        if (shape && CountLine(shape->count + 1).size() == CountLine(shape->count).size() &&
            (!shape->lacksFinalLineEnd || endLastLine(path, size))) {
            rememberChecked(memory, path, shape->count, shape->lacksFinalLineEnd ? size + 2 : size);
            if (appendToKnownLog(memory, path, entry) == Append::Done)
                return;
        }
    }
    rewriteFromEntries(memory, path, file, entry);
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

bool eventTakesText(EventCode code) {
    switch (code) {
    case EventCode::AdminLoginFailed:
    case EventCode::ProgramRun:
    case EventCode::ButtonAdded:
    case EventCode::ButtonEdited:
    case EventCode::UserLogin:
    case EventCode::UserLoginFailed:
    case EventCode::ShellRestarted:
        return true;
    default:
        return false;
    }
}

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
    if (eventTakesText(code))
        entryText += text;
    const QDateTime now = m_clock ? m_clock->now() : QDateTime::currentDateTime();
    const QByteArray entry = entryBytes(code, entryText, now);

    const QString path = fileName();
    LogMemory& memory = *m_memory;
    if (appendToKnownLog(memory, path, entry) == Append::NeedsFullWrite)
        writeCheckingWholeLog(memory, path, entry);
    removeTempFile(m_folder);
    // The journal gets every entry the log is asked to keep, also when the file could not take it.
    sendToJournal(journalFields(code, text, logTimestamp(now)));
}

void EventLog::record(EventCode code, const QString& text) const {
    if (loggingOn())
        write(code, text);
}

bool EventLog::reset() const {
    const QString path = fileName();
    LogMemory& memory = *m_memory;
    LogRewrite out(path);
    const bool ok = out.begin(CountLine(0)) && out.commit();
    if (ok)
        rememberWritten(memory, path, 0, out.size(), out.tail());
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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    std::vector<LogEntry> out;
    LogScanner scan(file);
    LogFields f;
    while (scan.next(f))
        out.push_back({fromCp1252(f.code.toByteArray()), fromCp1252(f.text.toByteArray()),
                       fromCp1252(f.timestamp.toByteArray())});
    if (scan.failed())
        return std::nullopt;
    return out;
}

} // namespace wh
