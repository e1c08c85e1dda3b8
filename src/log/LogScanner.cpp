#include "log/LogScanner.h"

#include "config/ItemFile.h"

#include <QIODevice>

#include <algorithm>

namespace wh {

namespace {

// How much of a file is read at a time; the lines already walked are dropped once this much has gone by.
constexpr qsizetype kChunk = 256 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView fieldOf(QByteArrayView line) {
    qsizetype begin = 0;
    while (begin < line.size() && isBlank(line[begin]))
        ++begin;
    qsizetype end = line.size();
    while (end > begin && isBlank(line[end - 1]))
        --end;
    if (begin < end && line[begin] == '"') {
        ++begin;
        if (end > begin && line[end - 1] == '"')
            --end;
    }
    return line.sliced(begin, end - begin);
}

} // namespace

LogLines::LogLines(const QByteArray& data) : m_buffer(data), m_atEnd(true) {}

LogLines::LogLines(QIODevice& device) : m_device(&device) {}

bool LogLines::fill() {
    if (m_device == nullptr || m_atEnd)
        return false;
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + kChunk);
    const qint64 n = m_device->read(m_buffer.data() + held, kChunk);
    m_buffer.resize(held + static_cast<qsizetype>(std::max<qint64>(n, 0)));
    if (n > 0)
        return true;
    m_atEnd = true;
    m_failed = n < 0;
    return false;
}

std::optional<LogLines::Line> LogLines::next() {
    qsizetype from = m_pos;
    for (;;) {
        const qsizetype size = m_buffer.size();
        const qsizetype end = nextLineEnd(m_buffer, from);
        if (end == size) {
            // No line end in what is held: read on, or the last line runs to the end of the file.
            if (fill()) {
                from = end;
                continue;
            }
            if (m_pos == size)
                return std::nullopt;
            const Line line{m_pos, size, Ending::None};
            m_pos = size;
            return line;
        }
        // A CR that is the last byte held may be the start of CR LF.
        if (end + 1 == size && m_buffer[end] == '\r' && fill()) {
            from = end;
            continue;
        }
        const qsizetype length = lineEndLength(m_buffer, end);
        const Line line{m_pos, end, length == 2 ? Ending::CrLf : Ending::Other};
        m_pos = end + length;
        return line;
    }
}

bool LogLines::restIsBlank() {
    qsizetype i = m_pos;
    for (;;) {
        while (i < m_buffer.size() && isSpace(m_buffer[i]))
            ++i;
        if (i < m_buffer.size())
            return false;
        if (!fill())
            return true;
    }
}

QByteArrayView LogLines::view(const Line& line) const {
    return QByteArrayView(m_buffer.constData() + line.begin, line.end - line.begin);
}

void LogLines::release() {
    // Dropping the front of the buffer moves what is left, so it waits until a chunk's worth has gone by.
    if (m_device == nullptr || m_pos < kChunk)
        return;
    m_released += m_pos;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
}

LogScanner::LogScanner(const QByteArray& data) : m_lines(data) {}

LogScanner::LogScanner(QIODevice& device) : m_lines(device) {}

bool LogScanner::next(LogFields& fields) {
    m_lines.release();
    std::optional<LogLines::Line> code;
    if (!m_started) {
        m_started = true;
        if (m_lines.restIsBlank())
            return false;
        code = m_lines.next();
        if (code && !m_lines.view(*code).trimmed().startsWith('"'))
            code.reset(); // the count line
    }
    if (!code) {
        if (m_lines.restIsBlank())
            return false;
        code = m_lines.next();
        if (!code)
            return false;
    }
    std::optional<LogLines::Line> text;
    std::optional<LogLines::Line> timestamp;
    if (!m_lines.restIsBlank())
        text = m_lines.next();
    if (text && !m_lines.restIsBlank())
        timestamp = m_lines.next();
    // Views are taken last: reading a line may move the buffer.
    fields.code = fieldOf(m_lines.view(*code));
    fields.text = text ? fieldOf(m_lines.view(*text)) : QByteArrayView();
    fields.timestamp = timestamp ? fieldOf(m_lines.view(*timestamp)) : QByteArrayView();
    return true;
}

} // namespace wh
