#pragma once
// The INI files of the program: the settings store (Wardenhouse.ini) and the deployment settings
// (wardenhouse.conf). Both have always been written in the layout QSettings reads and writes, and other
// machines and auto-load disks still read them that way, so the layout stays: "[Section]" lines, "Key=Value"
// lines, values with a comma, semicolon, equals sign or outer blank in double quotes, C-style escapes inside.
// Reading differs from QSettings in one thing: a value is one text, never a list. A hand-typed
// "Caption=Public Library, Terminal 3" reads back as it was typed, blanks and all, where QSettings would
// split it at the comma.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace wh {

class IniFile {
  public:
    // Keys above the first section line belong to "General", as QSettings has them.
    static IniFile parse(const QByteArray& bytes);
    // A missing file reads as an empty one; no value when the file exists but cannot be read.
    static std::optional<IniFile> load(const QString& fileName);

    bool contains(const QString& section, const QString& key) const;
    // "" when missing.
    QString value(const QString& section, const QString& key) const;
    // Replaces the value in place, or adds the key at the end of its section (the section at the end).
    void setValue(const QString& section, const QString& key, const QString& value);

    // The sections in their order ("General" for keys above the first section line), and a section's keys.
    QStringList sectionNames() const;
    QStringList keys(const QString& section) const;

    // The whole file, sections and keys in their order, every value escaped the way QSettings reads it.
    QByteArray bytes() const;

    // One value as written after "Key=", and back.
    static QByteArray encodeValue(const QString& value);
    static QString decodeValue(const QByteArray& raw);

  private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    Section& section(const QString& name);
    const Entry* find(const QString& section, const QString& key) const;

    std::vector<Section> m_sections;
};

} // namespace wh
