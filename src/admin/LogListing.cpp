/*
 * Supplies two sources of lines for the log view. One is a plain text indexed by where each line
 * starts. The other is a log listing that keeps each entry's code, text and timestamp bytes one
 * after another in one buffer and lays them out as aligned columns only when a line, or a range of
 * its columns, is asked for. Bytes become characters through a table built once from the
 * Windows-1252 decoder, so no entry is decoded until it is shown. The text column is as wide as
 * the longest entry text plus two, so every timestamp starts in the same column.
 */
#include "admin/LogListing.h"

#include "config/ItemFile.h"
#include "log/LogScanner.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <limits>

namespace wh {

namespace {

// The log's 8-bit characters, decoded once.
const std::array<QChar, 256>& Cp1252Table() {
    // Decoding all 256 byte values in one call fills the table, so later each byte becomes its
    // character by one lookup.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        const QString decoded = fromCp1252(all);
        for (int i = 0; i < 256; ++i)
            t[static_cast<size_t>(i)] = decoded.at(i);
        return t;
    }();
    return table;
}

// A line as the pieces it is made of: bytes of the file, or a run of blanks (bytes null).
struct Piece {
    const char* bytes = nullptr;
    qsizetype size = 0;
};

// Appends the columns [from, from + n) of the line the pieces make up.
template <size_t N>
void appendColumns(QString& out, const std::array<Piece, N>& pieces, qsizetype from, qsizetype n) {
    const auto& table = Cp1252Table();
    qsizetype at = 0; // the column where the current piece starts
    for (const Piece& p : pieces) {
        if (n <= 0)
            return;
        // Example with pieces of 3, 2 and 5 columns, from 4 and n 3: the first piece is skipped
        // whole, one blank is taken from the second, then from is 5 and two characters come from
        // the third.
        const qsizetype skip = std::max<qsizetype>(0, from - at);
        at += p.size;
        if (skip >= p.size)
            continue;
        const qsizetype take = std::min(n, p.size - skip);
        if (p.bytes) {
            for (qsizetype i = 0; i < take; ++i)
                out.append(table[static_cast<unsigned char>(p.bytes[skip + i])]);
        } else {
            out.append(QString(take, QLatin1Char(' ')));
        }
        from += take;
        n -= take;
    }
}

int clampedInt(qsizetype v) {
    // Sizes past int's range are capped at its maximum, since the view's positions are ints.
    return static_cast<int>(std::min<qsizetype>(v, std::numeric_limits<int>::max()));
}

} // namespace

PlainTextLines::PlainTextLines(QString text) : m_text(std::move(text)) {
    const QChar* p = m_text.constData();
    const qsizetype n = m_text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == QLatin1Char('\n')) {
            // Each '\n' ends the line that began at the last recorded start, and the next line
            // starts one past it; "ab\ncd\n" records starts 0, 3 and 6, the last an empty line.
            m_longest = std::max(m_longest, clampedInt(i - m_starts.back()));
            m_starts.push_back(i + 1);
        }
    }
    m_longest = std::max(m_longest, clampedInt(n - m_starts.back()));
}

int PlainTextLines::length(int line) const {
    if (line < 0 || line >= count())
        return 0;
    const auto i = static_cast<size_t>(line);
    // A line ends just before the break in front of the next start; the last line ends at the
    // text's end.
    const qsizetype end = i + 1 < m_starts.size() ? m_starts[i + 1] - 1 : m_text.size();
    return clampedInt(end - m_starts[i]);
}

QString PlainTextLines::text(int line, int from, int n) const {
    const int len = length(line);
    from = std::clamp(from, 0, len);
    // A negative n means up to the end of the line; from is first held within the line.
    n = n < 0 ? len - from : std::min(n, len - from);
    if (n <= 0)
        return {};
    return m_text.mid(m_starts[static_cast<size_t>(line)] + from, n);
}

LogListing::LogListing(const QByteArray& contents) {
    LogScanner scan(contents);
    read(scan);
}

LogListing::LogListing(QIODevice& device) {
    LogScanner scan(device);
    read(scan);
}

template <typename Scanner> void LogListing::read(Scanner& scan) {
    LogFields f;
    int longestText = 0;
    while (scan.next(f)) {
        Entry e;
        // begin is the entry's offset in m_fields. Its three fields follow one another there, so
        // their sizes alone are enough to find each one.
        e.begin = m_fields.size();
        e.code = clampedInt(f.code.size());
        e.text = clampedInt(f.text.size());
        e.timestamp = clampedInt(f.timestamp.size());
        m_fields.append(f.code.data(), e.code)
            .append(f.text.data(), e.text)
            .append(f.timestamp.data(), e.timestamp);
        longestText = std::max(longestText, e.text);
        m_entries.push_back(e);
    }
    m_fields.squeeze();
    m_entries.shrink_to_fit();
    // Example: with a longest text of 10 the text column is 12 wide, so an entry with a 3-byte
    // code, 4-byte text and 19-byte timestamp is 3 + 2 + 12 + 19 = 36 columns long, with 8 blanks
    // after its text.
    m_textWidth = clampedInt(qsizetype{longestText} + 2);
    for (const Entry& e : m_entries)
        m_longest = std::max(m_longest, clampedInt(qsizetype{e.code} + 2 + m_textWidth + e.timestamp));
}

int LogListing::count() const {
    const int entries = clampedInt(entryCount());
    // The final line break leaves an empty line after the last entry.
    return entries == 0 ? 1 : entries + (m_finalLineBreak ? 1 : 0);
}

int LogListing::length(int line) const {
    // Lines past the entries, such as the empty line after a final break, have length 0 and so no
    // text.
    if (line < 0 || line >= entryCount())
        return 0;
    const Entry& e = m_entries[static_cast<size_t>(line)];
    return clampedInt(qsizetype{e.code} + 2 + m_textWidth + e.timestamp);
}

QString LogListing::text(int line, int from, int n) const {
    const int len = length(line);
    from = std::clamp(from, 0, len);
    n = n < 0 ? len - from : std::min(n, len - from);
    if (n <= 0)
        return {};
    const Entry& e = m_entries[static_cast<size_t>(line)];
    const char* code = m_fields.constData() + e.begin;
    // The null pieces are blanks: two after the code, and after the text enough to fill the text
    // column.
    const std::array<Piece, 5> pieces{{{code, e.code},
                                       {nullptr, 2},
                                       {code + e.code, e.text},
                                       {nullptr, m_textWidth - e.text},
                                       {code + e.code + e.text, e.timestamp}}};
    QString out;
    out.reserve(n);
    appendColumns(out, pieces, from, n);
    return out;
}

QString LogListing::wholeText() const {
    QString out;
    const int lines = count();
    // lines - 1 breaks plus every line's length, reserved so the appends do not reallocate.
    qsizetype size = lines - 1;
    for (int i = 0; i < lines; ++i)
        size += length(i);
    out.reserve(size);
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            out.append(QLatin1Char('\n'));
        out.append(text(i));
    }
    return out;
}

QString logListing(const QByteArray& contents) {
    return LogListing(contents).wholeText();
}

} // namespace wh
