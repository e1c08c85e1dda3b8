#pragma once
// The settings store: the table of keys with their defaults and read conversions, the store interface with
// its INI-file and in-memory implementations, the conversions readers apply, and WriteDefaultSettings.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>

namespace wh {

// How readers convert a stored text.
enum class ReadAs { Text, LeadingNumber, Integer, LongInteger, Number, Flag };

// Every key of the store, in the order WriteDefaultSettings visits them (keys without a default last).
enum class Key {
    AdminButton,
    BackgroundType,
    ButtonFontBold,
    ButtonFontItalic,
    ButtonFontName,
    ButtonFontSize,
    ButtonFontStrikeThru,
    ButtonFontUnderline,
    EnableUsers,
    FECreateFolder,
    FEDeleteFolder,
    FECopyFile,
    FEDeleteFile,
    FERenameFile,
    FEMoveFile,
    GradientEndB,
    GradientEndG,
    GradientEndR,
    GradientIniB,
    GradientIniG,
    GradientIniR,
    RecordLog,
    ScreenSaverDelay,
    StretchPicture,
    TitleCaption,
    TitleColor,
    TitleFontBold,
    TitleFontItalic,
    TitleFontName,
    TitleFontSize,
    TitleFontStrikeThru,
    TitleFontUnderline,
    PicturePath,
    ScreenSaverPath,
    Password,
    CurrentlyRunning,
};

struct KeyInfo {
    Key id;
    const char* section;      // "Settings" or "TitleSettings"
    const char* name;         // the key name in its section
    const char* defaultValue; // nullptr: no default, the key stays missing until a writer stores it
    ReadAs readAs;
};

// The 36 keys, in WriteDefaultSettings order followed by the four keys without a default.
std::span<const KeyInfo> allKeys();
const KeyInfo& info(Key key);

// The per-user store of text values addressed by section and key. A missing key reads as "". A save
// reports whether the value reached the store.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& section, const QString& key) const = 0;
    virtual bool save(const QString& section, const QString& key, const QString& value) = 0;
    // Where the values are kept, as the user is told when a save fails.
    virtual QString fileName() const { return {}; }

    QString read(Key key) const;
    bool save(Key key, const QString& value);
};

// The store kept as an INI file (mode 0600), written whole after every save: a new file beside the old one,
// renamed over it once it is on disk.
class IniSettingsStore final : public SettingsStore {
  public:
    using SettingsStore::read;
    using SettingsStore::save;
    explicit IniSettingsStore(const QString& fileName);
    // $XDG_CONFIG_HOME/Wardenhouse/Wardenhouse.ini
    static QString defaultFileName();
    QString fileName() const override { return m_fileName; }
    QString read(const QString& section, const QString& key) const override;
    // False (and a warning) when the file could not be written.
    bool save(const QString& section, const QString& key, const QString& value) override;

  private:
    QString m_fileName;
};

// The store in memory, for tests.
class MemorySettingsStore final : public SettingsStore {
  public:
    using SettingsStore::read;
    using SettingsStore::save;
    QString read(const QString& section, const QString& key) const override;
    bool save(const QString& section, const QString& key, const QString& value) override;
    QString fileName() const override { return QStringLiteral("Wardenhouse.ini"); }
    bool contains(const QString& section, const QString& key) const;
    int size() const { return static_cast<int>(m_values.size()); }
    // While set, every save fails and changes nothing, as on a full disk.
    void setWritesFail(bool fail) { m_writesFail = fail; }

  private:
    QHash<QString, QString> m_values;
    bool m_writesFail = false;
};

// Fills in the default of every key whose stored text is empty; never overwrites a non-empty value.
void writeDefaultSettings(SettingsStore& store);

// Conversions. Each returns no value where the text cannot be converted, so the caller skips the one
// statement that used it.
std::optional<double> toNumber(const QString& text);      // decimal number with its fraction
std::optional<qint16> toInteger(const QString& text);     // rounded halves to even, signed 16-bit
std::optional<qint32> toLongInteger(const QString& text); // rounded halves to even, signed 32-bit
std::optional<bool> toFlag(const QString& text);          // "True"/"False" any case, or a number
double leadingNumber(const QString& text);                // longest leading decimal number, else 0
qint64 roundHalfEven(double value);                       // saturates beyond 64 bits; NaN is 0

// The 69 admin shortcut texts ("Alt+A" … "Alt+Shift+/ (?)").
const QStringList& adminShortcutList();

} // namespace wh
