/*
 * Reads and writes INI text. Names are percent-encoded, values are escaped and quoted when needed,
 * and a leading "@" marks a typed value. parse splits the bytes into lines, tracks the current
 * section and stores each decoded key and value through setValue, which keeps first-seen order and
 * lets a repeated key overwrite its value. bytes() reverses this with encodeName and encodeValue.
 */
#include "config/IniFile.h"

#include <QFile>

namespace wh {

namespace {

// Holds keys found before any section line, and those under a [General] header written in any
// case.
const QString kGeneral = QStringLiteral("General");

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isPlainKeyChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           u == u'-' || u == u'.';
}

// Section and key names: letters, digits and "_-." as they are, "/" as a backslash, anything else as %XX
// (or %UXXXX beyond Latin-1).
QByteArray encodeName(const QString& name) {
    QByteArray out;
    for (QChar c : name) {
        if (c == QLatin1Char('/'))
            out.append('\\');
        else if (isPlainKeyChar(c))
            out.append(static_cast<char>(c.unicode()));
        else if (c.unicode() < 256)
            out.append('%').append(QByteArray::number(c.unicode(), 16).toUpper().rightJustified(2, '0'));
        else
            out.append("%U").append(QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0'));
    }
    return out;
}

QString decodeName(const QString& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            continue;
        }
        if (c == QLatin1Char('%')) {
            // When the digits after %U or % are missing or not hex, the "%" is kept as text and
            // the characters after it are read as they stand.
            const bool wide = i + 1 < raw.size() && raw[i + 1] == QLatin1Char('U');
            const qsizetype start = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = start + digits <= raw.size();
            const uint code = ok ? raw.mid(start, digits).toUInt(&ok, 16) : 0;
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                // Moves i to the last digit, so the loop's increment lands just past the escape.
                i = start + digits - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString trimmedLine(QString line) {
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line.trimmed();
}

} // namespace

IniFile IniFile::parse(const QByteArray& bytes) {
    IniFile ini;
    QString current = kGeneral;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = trimmedLine(QString::fromUtf8(rawLine));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // A header without "]" takes the rest of the line as its name, and an empty name or
            // "general" in any case maps to General.
            current = decodeName(line.mid(1, end < 0 ? -1 : end - 1).trimmed());
            if (current.isEmpty() || current.compare(kGeneral, Qt::CaseInsensitive) == 0)
                current = kGeneral;
            // Creating the section here keeps a section without keys in file order, so
            // sectionNames lists it.
            ini.section(current);
            continue;
        }
        // The first "=" ends the key, because encodeName writes any "=" inside a key as %3D; a=b=c
        // gives key a and value b=c.
        const qsizetype eq = rawLine.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = decodeName(QString::fromUtf8(rawLine.left(eq)).trimmed());
        if (key.isEmpty())
            continue;
        // A key repeated in one section keeps its first position and takes the later value.
        ini.setValue(current, key, decodeValue(rawLine.mid(eq + 1)));
    }
    return ini;
}

std::optional<IniFile> IniFile::load(const QString& fileName) {
    QFile f(fileName);
    // A missing file is an empty IniFile; only a file that exists but cannot be opened gives no
    // value.
    if (!f.exists())
        return IniFile();
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(f.readAll());
}

// Appends a section when none has this exact, case-sensitive name.
IniFile::Section& IniFile::section(const QString& name) {
    for (Section& s : m_sections) {
        if (s.name == name)
            return s;
    }
    m_sections.push_back(Section{name, {}});
    return m_sections.back();
}

const IniFile::Entry* IniFile::find(const QString& sectionName, const QString& key) const {
    for (const Section& s : m_sections) {
        if (s.name != sectionName)
            continue;
        for (const Entry& e : s.entries) {
            if (e.key == key)
                return &e;
        }
    }
    return nullptr;
}

QStringList IniFile::sectionNames() const {
    QStringList out;
    for (const Section& s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& sectionName) const {
    QStringList out;
    for (const Section& s : m_sections) {
        if (s.name != sectionName)
            continue;
        for (const Entry& e : s.entries)
            out << e.key;
    }
    return out;
}

bool IniFile::contains(const QString& sectionName, const QString& key) const {
    return find(sectionName, key) != nullptr;
}

QString IniFile::value(const QString& sectionName, const QString& key) const {
    const Entry* e = find(sectionName, key);
    return e ? e->value : QString();
}

void IniFile::setValue(const QString& sectionName, const QString& key, const QString& value) {
    Section& s = section(sectionName.isEmpty() ? kGeneral : sectionName);
    for (Entry& e : s.entries) {
        if (e.key == key) {
            e.value = value;
            return;
        }
    }
    s.entries.push_back(Entry{key, value});
}

QByteArray IniFile::bytes() const {
    QByteArray out;
    for (const Section& s : m_sections) {
        // Sections without entries are left out, and a blank line separates each written section
        // from the one before it.
        if (s.entries.empty())
            continue;
        if (!out.isEmpty())
            out.append('\n');
        // General is written with a header too, so keys read from above any section line come back
        // under [General].
        out.append('[').append(encodeName(s.name)).append("]\n");
        for (const Entry& e : s.entries)
            out.append(encodeName(e.key)).append('=').append(encodeValue(e.value)).append('\n');
    }
    return out;
}

QByteArray IniFile::encodeValue(const QString& value) {
    // A leading "@" marks a typed value to QSettings; a text beginning with one is written with two.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    // Leading or trailing blanks force quotes, because decodeValue trims the raw text before it
    // drops the quotes.
    bool quote = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    QString body;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
            body += QStringLiteral("\\\\");
            break;
        case u'"':
            body += QStringLiteral("\\\"");
            break;
        case u'\n':
            body += QStringLiteral("\\n");
            break;
        case u'\r':
            body += QStringLiteral("\\r");
            break;
        case u'\t':
            body += QStringLiteral("\\t");
            break;
        case u',':
        case u';':
        case u'=':
            // Commas, semicolons and "=" stay literal but force quotes around the whole value.
            quote = true;
            body += c;
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                // Readers take every hex digit that follows "\x", so hex digits after it are escaped too.
                body += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
                while (i + 1 < text.size() && isHexDigit(text[i + 1])) {
                    ++i;
                    body += QStringLiteral("\\x") + QString::number(text[i].unicode(), 16);
                }
            } else {
                body += c;
            }
        }
    }
    if (quote)
        body = QLatin1Char('"') + body + QLatin1Char('"');
    return body.toUtf8();
}

QString IniFile::decodeValue(const QByteArray& raw) {
    QString in = QString::fromUtf8(raw);
    if (in.endsWith(QLatin1Char('\r')))
        in.chop(1);
    in = in.trimmed();
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c == QLatin1Char('"'))
            continue; // quotes only keep what they hold together; a comma or semicolon is text either way
        // A backslash as the last character is kept as text.
        if (c != QLatin1Char('\\') || i + 1 >= in.size()) {
            out += c;
            continue;
        }
        const QChar e = in[++i];
        switch (e.unicode()) {
        case u'a':
            out += QChar(7);
            break;
        case u'b':
            out += QChar(8);
            break;
        case u'f':
            out += QChar(12);
            break;
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u'r':
            out += QLatin1Char('\r');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u'v':
            out += QChar(11);
            break;
        case u'\\':
        case u'"':
        case u'\'':
        case u'?':
        case u',':
        case u';':
        case u'=':
            out += e;
            break;
        case u'x': {
            qsizetype j = i + 1;
            while (j < in.size() && isHexDigit(in[j]))
                ++j;
            if (j == i + 1) {
                out += QLatin1Char('\\') + e;
                break;
            }
            // Only the last four hex digits count, so \x10041 reads as "A"; a bare \x with no
            // digits stays as text.
            out += QChar(static_cast<char16_t>(in.mid(i + 1, j - i - 1).right(4).toUInt(nullptr, 16)));
            i = j - 1;
            break;
        }
        default:
            // Reads up to three octal digits starting just after the backslash: \101 gives "A" and
            // \0 gives U+0000.
            if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                qsizetype j = i;
                while (j < in.size() && j < i + 3 && in[j] >= QLatin1Char('0') && in[j] <= QLatin1Char('7'))
                    ++j;
                out += QChar(static_cast<char16_t>(in.mid(i, j - i).toUInt(nullptr, 8)));
                i = j - 1;
            } else {
                // Not an escape (a hand-typed "C:\Kiosk"): the backslash is text, as it was typed.
                out += QLatin1Char('\\') + e;
            }
        }
    }
    // A doubled "@" loses one, @ByteArray(...) yields its contents as text, and @Invalid() yields
    // an empty string.
    if (out.startsWith(QStringLiteral("@@")))
        return out.mid(1);
    if (out.startsWith(QStringLiteral("@ByteArray(")) && out.endsWith(QLatin1Char(')')))
        return out.mid(11, out.size() - 12);
    if (out == QStringLiteral("@Invalid()"))
        return {};
    return out;
}

} // namespace wh
