#include "config/ItemFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "config/SettingsStore.h"

namespace wh {

namespace {
// Windows-1252 codes 0x80–0x9F; 0 marks the five codes the page leaves undefined.
constexpr std::array<char16_t, 32> kHigh{0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int cp1252Code(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The five undefined codes read back as the control characters of the same number.
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0)
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return 0x80 + i;
    return -1;
}
} // namespace

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int code = cp1252Code(ch.unicode());
        out.append(code < 0 ? '?' : static_cast<char>(code));
    }
    return out;
}

std::optional<QByteArray> toCp1252Strict(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int code = cp1252Code(ch.unicode());
        if (code < 0)
            return std::nullopt;
        out.append(static_cast<char>(code));
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] != 0)
            out.append(QChar(kHigh[u - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(u)));
    }
    return out;
}

qsizetype lineEndLength(QByteArrayView data, qsizetype at) {
    if (at >= data.size())
        return 0;
    if (data[at] == '\n')
        return 1;
    if (data[at] != '\r')
        return 0;
    return at + 1 < data.size() && data[at + 1] == '\n' ? 2 : 1;
}

qsizetype nextLineEnd(QByteArrayView data, qsizetype from) {
    // One pass for either byte: searching for each apart would run to the end of a file that holds only one
    // kind, for every line.
    const auto* begin = data.data();
    const auto* end = begin + data.size();
    const auto* at =
        std::find_if(begin + std::min(from, data.size()), end, [](char c) { return c == '\n' || c == '\r'; });
    return at - begin;
}

ItemReader::ItemReader(QByteArray contents) : m_data(std::move(contents)) {}

std::optional<ItemReader> ItemReader::open(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ItemReader(f.readAll());
}

std::optional<QString> ItemReader::readText() {
    if (atEnd())
        return std::nullopt;
    const qsizetype n = m_data.size();
    auto lineEndAt = [&](qsizetype i) { return lineEndLength(m_data, i) > 0; };
    qsizetype i = m_pos;
    while (i < n && m_data[i] == ' ')
        ++i;
    QByteArray item;
    if (i < n && m_data[i] == '"') {
        const qsizetype start = i + 1;
        qsizetype j = start;
        while (j < n && m_data[j] != '"' && !lineEndAt(j))
            ++j;
        item = m_data.mid(start, j - start);
        if (j < n && m_data[j] == '"')
            ++j;
        // Whatever follows the closing quote, up to the next comma or line end, is dropped.
        while (j < n && m_data[j] != ',' && !lineEndAt(j))
            ++j;
        i = j;
    } else {
        const qsizetype start = i;
        qsizetype j = start;
        while (j < n && m_data[j] != ',' && !lineEndAt(j))
            ++j;
        item = m_data.mid(start, j - start);
        while (item.endsWith(' '))
            item.chop(1);
        i = j;
    }
    // An item ends at a comma, at a line end, or at the end of the file (a last line without its line end).
    if (i < n && m_data[i] == ',')
        ++i;
    else
        i += lineEndLength(m_data, i);
    m_pos = i;
    return fromCp1252(item);
}

std::optional<double> ItemReader::readNumber() {
    const auto t = readText();
    if (!t)
        return std::nullopt;
    if (t->trimmed().isEmpty())
        return 0.0;
    return toNumber(*t);
}

std::optional<qint16> ItemReader::readInteger() {
    const auto v = readNumber();
    if (!v)
        return std::nullopt;
    const qint64 r = roundHalfEven(*v);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return static_cast<qint16>(r);
}

std::optional<QString> ItemReader::readLine() {
    if (atEnd())
        return std::nullopt;
    const qsizetype end = nextLineEnd(m_data, m_pos);
    QString line = fromCp1252(m_data.mid(m_pos, end - m_pos));
    m_pos = end + lineEndLength(m_data, end);
    return line;
}

QString sanitizeItemText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

bool isStorableItemText(const QString& text) {
    return !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
           !text.contains(QLatin1Char('\n'));
}

ItemWriter& ItemWriter::quoted(const QString& text) {
    m_data.append('"').append(toCp1252(sanitizeItemText(text))).append("\"\r\n");
    return *this;
}

ItemWriter& ItemWriter::bare(const QString& text) {
    m_data.append(toCp1252(sanitizeItemText(text))).append("\r\n");
    return *this;
}

ItemWriter& ItemWriter::number(qint64 value) {
    if (value >= 0)
        m_data.append(' ');
    m_data.append(QByteArray::number(value)).append(" \r\n");
    return *this;
}

bool writeFileAtomically(const QString& fileName, const QByteArray& contents, QString* reason) {
    QSaveFile f(fileName);
    const auto fail = [&f, reason] {
        if (reason)
            *reason = f.errorString();
        return false;
    };
    // Unbuffered, so that a write that fails (a full disk) is seen here: a buffered one only fails when
    // commit() flushes, and commit() then still puts the cut-short file in place of the old one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(contents) != contents.size()) {
        const bool failed = fail(); // cancelWriting() leaves its own text in place of the write's
        f.cancelWriting();
        return failed;
    }
    // On the disk before it is renamed over the old file, and the rename on the disk before anyone is told.
    if (::fsync(f.handle()) != 0) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(errno));
        f.cancelWriting();
        return false;
    }
    if (!f.commit())
        return fail();
    if (const int folder = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace wh
