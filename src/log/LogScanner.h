#pragma once
// The one reader of usage.log's layout, shared by the log writer's repair and the log viewer: it walks the
// entries a file's contents actually hold, whatever the count line says, without copying them. It reads
// either contents already in memory or a file front to back, holding no more of the file than the entry
// it is on.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class QIODevice;

namespace wh {

// The lines of a log, split by the line-end rule of every data file (CR LF, LF or a CR alone; the last
// line may have none).
class LogLines {
  public:
    enum class Ending { CrLf, Other, None };
    // A line as offsets into the reader's buffer, valid until the next release().
    struct Line {
        qsizetype begin = 0;
        qsizetype end = 0;
        Ending ending = Ending::None;
    };

    explicit LogLines(const QByteArray& data);
    // Reads the device from where it stands, a chunk at a time.
    explicit LogLines(QIODevice& device);

    // The next line; no value when none is left.
    std::optional<Line> next();
    // True when nothing but blanks and line ends is left.
    bool restIsBlank();
    QByteArrayView view(const Line& line) const;
    // Lets go of the lines read so far: their offsets and views are no longer valid.
    void release();
    // True when reading the device failed; the lines read before then are all there is.
    bool failed() const { return m_failed; }
    // The bytes read from the start.
    qint64 bytesRead() const { return m_released + m_buffer.size(); }

  private:
    bool fill();

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_released = 0; // bytes dropped from the front of the buffer
    bool m_atEnd = false;
    bool m_failed = false;
};

// One entry's three fields, as views into the contents the scanner walks. For contents given in memory
// they are valid as long as the contents are; for a device, until the next call of next().
struct LogFields {
    QByteArrayView code;
    QByteArrayView text;
    QByteArrayView timestamp;
};

// The first line is the count line unless it is quoted (a log that lost its count line starts with an
// entry). Blank lines at the very end are no entry. A quoted field is what lies between its opening quote
// and the last quote of its line; a line cut short keeps everything after its opening quote; an unquoted
// line is taken whole, less its outer blanks. A last entry cut short keeps the fields it has; the missing
// ones are empty.
class LogScanner {
  public:
    explicit LogScanner(const QByteArray& data);
    explicit LogScanner(QIODevice& device);

    // The next entry; false when no entry is left.
    bool next(LogFields& fields);
    // True when reading the device failed part way.
    bool failed() const { return m_lines.failed(); }

  private:
    LogLines m_lines;
    bool m_started = false;
};

} // namespace wh
