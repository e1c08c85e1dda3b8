/*
 * Reads the X server's configuration the way the set-up check needs it, without writing anything.
 * xorgConfigFiles lists the files under a root, and xorgOptions splits each of their lines with
 * words() and keeps every Option together with the section it stands in. The remaining helpers
 * compare option names and read boolean values as the server does, or read XKBOPTIONS from a shell
 * fragment. A file that cannot be opened yields nothing rather than an error.
 */
#include "check/XorgConfig.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace wh {

// Folder names are joined onto root, so the search stays inside a test's temporary machine. A
// folder that does not exist lists nothing, and QDir::Files leaves out subfolders.
QStringList xorgConfigFiles(const QString& root) {
    QStringList files;
    const QDir base(root);
    for (const char* folder : {"usr/share/X11/xorg.conf.d", "etc/X11/xorg.conf.d"}) {
        const QDir d(base.filePath(QLatin1String(folder)));
        for (const QString& name : d.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name))
            files << d.filePath(name);
    }
    const QString main = base.filePath(QStringLiteral("etc/X11/xorg.conf"));
    if (QFile::exists(main))
        files << main;
    return files;
}

namespace {

// The words of one line: bare words and double-quoted strings, up to a "#" outside quotes.
QStringList words(const QString& line) {
    QStringList out;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : line) {
        if (quoted) {
            // A closing quote always ends a word, even an empty one: Option "Foo" "" gives Option,
            // Foo and an empty word, so later words keep their positions.
            if (c == QLatin1Char('"')) {
                quoted = false;
                out << word;
                word.clear();
                inWord = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('#')) {
            break;
        } else if (c == QLatin1Char('"')) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
            quoted = true;
        } else if (c.isSpace()) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote at the end of the line still yields what it held.
    if (inWord || quoted)
        out << word;
    return out;
}

} // namespace

std::vector<XorgOption> xorgOptions(const QStringList& files) {
    std::vector<XorgOption> options;
    for (const QString& fileName : files) {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString section;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QStringList w = words(line);
            if (w.isEmpty())
                continue;
            // Keywords match in any case (Section, SECTION), while names and values keep their
            // case.
            const QString keyword = w.first().toLower();
            if (keyword == QLatin1String("section") || keyword == QLatin1String("subsection"))
                section = w.value(1);
            else if (keyword == QLatin1String("endsection"))
                section.clear();
            else if (keyword == QLatin1String("option") && w.size() >= 2)
                options.push_back({fileName, section, w.at(1), w.value(2)});
        }
    }
    return options;
}

bool sameXorgOptionName(const QString& a, const QString& b) {
    // Xkb_Options, "xkb options" and XKBOPTIONS all reduce to xkboptions.
    const auto plain = [](QString s) {
        s.remove(QLatin1Char('_'));
        s.remove(QLatin1Char(' '));
        return s.toLower();
    };
    return plain(a) == plain(b);
}

std::optional<bool> xorgBoolean(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("on") || v == QLatin1String("true") ||
        v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("off") || v == QLatin1String("false") ||
        v == QLatin1String("no"))
        return false;
    // Values such as "2" or "maybe" give no value, so a caller can tell a non-boolean from false.
    return std::nullopt;
}

QString keyboardDefaultsOptions(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A shell fragment: XKBOPTIONS="grp:alt_shift_toggle,ctrl:nocaps"; the last assignment counts.
    static const QRegularExpression assignment(
        QStringLiteral(R"re(^\s*(?:export\s+)?XKBOPTIONS=(?:"([^"]*)"|'([^']*)'|(\S*)))re"));
    QString options;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = assignment.match(line);
        if (m.hasMatch())
            options = m.captured(1) + m.captured(2) + m.captured(3);
    }
    return options;
}

} // namespace wh
