/*
 * Keeps the table of keys, through which the Key-based read and save find a key's section and
 * name, plus two stores and the text conversions. The INI store loads the file on every read and
 * rewrites the whole file on every save, so two windows see each other's last write; the memory
 * store keeps a hash keyed "section/key". toNumber and leadingNumber share numberPrefix, which
 * measures the decimal number a text opens with: toNumber demands that it covers the whole trimmed
 * text, leadingNumber takes whatever it covers.
 */
#include "config/SettingsStore.h"

#include "config/IniFile.h"
#include "config/ItemFile.h"
#include "config/LogCategories.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <cmath>
#include <limits>

namespace wh {

namespace {
// Short names for the two INI sections, used only in the table below.
constexpr const char* S = "Settings";
constexpr const char* T = "TitleSettings";

// info() indexes this table by the enum's value, so its rows must stay in the order of Key:
// RecordLog is the 22nd enumerator and must be row 21. The rows with a null default come last,
// where writeDefaultSettings skips them.
constexpr std::array<KeyInfo, 36> kKeys{{
    {Key::AdminButton, S, "AdminButton", "0", ReadAs::Integer},
    {Key::BackgroundType, S, "BackgroundType", "1", ReadAs::Number},
    {Key::ButtonFontBold, S, "ButtonFontBold", "False", ReadAs::Flag},
    {Key::ButtonFontItalic, S, "ButtonFontItalic", "False", ReadAs::Flag},
    {Key::ButtonFontName, S, "ButtonFontName", "MS Sans Serif", ReadAs::Text},
    {Key::ButtonFontSize, S, "ButtonFontSize", "10", ReadAs::Integer},
    {Key::ButtonFontStrikeThru, S, "ButtonFontStrikeThru", "False", ReadAs::Flag},
    {Key::ButtonFontUnderline, S, "ButtonFontUnderline", "False", ReadAs::Flag},
    {Key::EnableUsers, S, "EnableUsers", "False", ReadAs::Flag},
    {Key::FECreateFolder, S, "FECreateFolder", "1", ReadAs::Integer},
    {Key::FEDeleteFolder, S, "FEDeleteFolder", "1", ReadAs::Integer},
    {Key::FECopyFile, S, "FECopyFile", "1", ReadAs::Integer},
    {Key::FEDeleteFile, S, "FEDeleteFile", "1", ReadAs::Integer},
    {Key::FERenameFile, S, "FERenameFile", "1", ReadAs::Integer},
    {Key::FEMoveFile, S, "FEMoveFile", "1", ReadAs::Integer},
    {Key::GradientEndB, S, "GradientEndB", "0", ReadAs::Integer},
    {Key::GradientEndG, S, "GradientEndG", "0", ReadAs::Integer},
    {Key::GradientEndR, S, "GradientEndR", "0", ReadAs::Integer},
    {Key::GradientIniB, S, "GradientIniB", "255", ReadAs::Integer},
    {Key::GradientIniG, S, "GradientIniG", "0", ReadAs::Integer},
    {Key::GradientIniR, S, "GradientIniR", "0", ReadAs::Integer},
    {Key::RecordLog, S, "RecordLog", "1", ReadAs::LeadingNumber},
    {Key::ScreenSaverDelay, S, "ScreenSaverDelay", "300", ReadAs::Number},
    {Key::StretchPicture, S, "StretchPicture", "0", ReadAs::Number},
    {Key::TitleCaption, T, "Caption", "Wardenhouse 2001 By Rowan Tillery", ReadAs::Text},
    {Key::TitleColor, T, "Color", "16777215", ReadAs::LongInteger},
    {Key::TitleFontBold, T, "FontBold", "True", ReadAs::Flag},
    {Key::TitleFontItalic, T, "FontItalic", "False", ReadAs::Flag},
    {Key::TitleFontName, T, "FontName", "MS Sans Serif", ReadAs::Text},
    {Key::TitleFontSize, T, "FontSize", "24", ReadAs::Number},
    {Key::TitleFontStrikeThru, T, "FontStrikeThru", "False", ReadAs::Flag},
    {Key::TitleFontUnderline, T, "FontUnderline", "False", ReadAs::Flag},
    {Key::PicturePath, S, "PicturePath", nullptr, ReadAs::Text},
    {Key::ScreenSaverPath, S, "ScreenSaverPath", nullptr, ReadAs::Text},
    {Key::Password, S, "Password", nullptr, ReadAs::Text},
    {Key::CurrentlyRunning, S, "CurrentlyRunning", nullptr, ReadAs::Text},
}};

// The part of a text that forms a decimal number: optional blanks, a sign, digits with at most one point,
// an optional exponent. Returns the length of that part (0 when there is none).
qsizetype numberPrefix(const QString& t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Only blanks are skipped, not tabs; toNumber has already trimmed, while leadingNumber passes
    // its text as it stands.
    while (i < n && t[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    // Digits are limited to ASCII, so a digit from another script ends the number.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    // A point counts only with a digit on at least one side: ".5" and "5." both measure 2, while
    // "." alone measures nothing.
    if (i < n && t[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype frac = 0;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) {
            ++j;
            ++frac;
        }
        if (digits + frac > 0) {
            i = j;
            digits += frac;
        }
    }
    // A sign with no digits is no number: "-" and "+x" give 0.
    if (digits == 0)
        return 0;
    // An exponent counts only with digits after it: "3e5" measures 3, but "3e" and "3e+" stop at
    // 1. Traced in full, "  -1.5e3x" measures 8.
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            ++j;
        qsizetype e = 0;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) {
            ++j;
            ++e;
        }
        if (e > 0)
            i = j;
    }
    return i;
}
} // namespace

std::span<const KeyInfo> allKeys() {
    return kKeys;
}

const KeyInfo& info(Key key) {
    // Relies on the table order above; a misplaced row would return another key's entry.
    return kKeys[static_cast<size_t>(key)];
}

QString SettingsStore::read(Key key) const {
    const KeyInfo& k = info(key);
    // Section and name are plain ASCII literals from the table.
    return read(QLatin1String(k.section), QLatin1String(k.name));
}

bool SettingsStore::save(Key key, const QString& value) {
    const KeyInfo& k = info(key);
    return save(QLatin1String(k.section), QLatin1String(k.name), value);
}

IniSettingsStore::IniSettingsStore(const QString& fileName) : m_fileName(fileName) {}

QString IniSettingsStore::defaultFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Wardenhouse/Wardenhouse.ini");
}

QString IniSettingsStore::read(const QString& section, const QString& key) const {
    // Read afresh every time: another window or the settings dialog may have written in between.
    const auto ini = IniFile::load(m_fileName);
    // When the file cannot be loaded, every key reads as an empty text.
    return ini ? ini->value(section, key) : QString();
}

bool IniSettingsStore::save(const QString& section, const QString& key, const QString& value) {
    // The whole file is written anew beside the old one and renamed over it once it is whole: a full disk
    // leaves the old file as it was, never a half one. A file that is there but cannot be read is not
    // replaced, or every other setting would go with it.
    QString reason;
    auto ini = IniFile::load(m_fileName);
    bool ok = ini.has_value();
    if (!ok)
        reason = QStringLiteral("the file cannot be read");
    // The folder is created before the write, since a fresh install may not have it yet.
    if (ok && !QDir().mkpath(QFileInfo(m_fileName).absolutePath())) {
        ok = false;
        reason = QStringLiteral("its folder cannot be created");
    }
    if (ok) {
        ini->setValue(section, key, value);
        // The reason is passed in so the warning below can say why the write failed.
        ok = writeFileAtomically(m_fileName, ini->bytes(), &reason);
    }
    // The key is named, never its value: "Password" holds the scrambled administrator password.
    if (!ok)
        qCWarning(lcConfig).noquote() << "cannot write the setting" << section + QLatin1Char('/') + key
                                      << "to" << m_fileName << "-" << reason;
    return ok;
}

QString MemorySettingsStore::read(const QString& section, const QString& key) const {
    // A missing key gives QHash's default, an empty text.
    return m_values.value(section + QLatin1Char('/') + key);
}

bool MemorySettingsStore::save(const QString& section, const QString& key, const QString& value) {
    // Checked before the insert, so a failing save leaves the values as they were.
    if (m_writesFail)
        return false;
    m_values.insert(section + QLatin1Char('/') + key, value);
    return true;
}

bool MemorySettingsStore::contains(const QString& section, const QString& key) const {
    return m_values.contains(section + QLatin1Char('/') + key);
}

void writeDefaultSettings(SettingsStore& store) {
    for (const KeyInfo& k : kKeys) {
        // These are the four keys without a default; they stay missing until a writer stores them.
        if (!k.defaultValue)
            continue;
        // Only an empty text is replaced: " " or "0" stays. The save's result is ignored, so a key
        // that could not be written stays empty and the next call tries again.
        if (store.read(k.id).isEmpty())
            store.save(k.id, QLatin1String(k.defaultValue));
    }
}

qint64 roundHalfEven(double value) {
    // NaN has no integer value; returning 0 keeps the conversion defined.
    if (std::isnan(value))
        return 0;
    // A number beyond the 64-bit range (a count such as 1e48 in a hand-edited file) saturates: converting it
    // as it stands would be undefined, and every caller range-checks the result anyway.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    // 2^63 itself is one past the largest qint64, so it saturates; -2^63 fits exactly, so only
    // values below it saturate. Examples of the rounding: 2.5 gives 2, 3.5 gives 4.
    if (r >= kTwoTo63)
        return std::numeric_limits<qint64>::max();
    if (r < -kTwoTo63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

std::optional<double> toNumber(const QString& text) {
    // Trimming removes any whitespace, so " 12 " reads as 12.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The whole text must be one number: "12abc" and "1e" (which measures 1 of 2) give no value.
    if (numberPrefix(t) != t.size())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // An overflowing text such as "1e400" is refused by one of these tests.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint16> toInteger(const QString& text) {
    const auto v = toNumber(text);
    // Texts beyond 1e12 are refused before rounding; then the rounded value must fit 16 bits:
    // "32767.4" gives 32767, but "32767.5" rounds to the even 32768 and gives no value, while
    // "-32768.5" rounds to -32768 and fits.
    if (!v || std::fabs(*v) > 1e12)
        return std::nullopt;
    const qint64 r = roundHalfEven(*v);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return static_cast<qint16>(r);
}

std::optional<qint32> toLongInteger(const QString& text) {
    const auto v = toNumber(text);
    // The same steps as toInteger, checked against the 32-bit range.
    if (!v || std::fabs(*v) > 1e12)
        return std::nullopt;
    const qint64 r = roundHalfEven(*v);
    if (r < -2147483648LL || r > 2147483647LL)
        return std::nullopt;
    return static_cast<qint32>(r);
}

std::optional<bool> toFlag(const QString& text) {
    const QString t = text.trimmed();
    // The words match in any case, so "true" and "FALSE" work; any other text must be a number:
    // "0" and "0.0" are false, "-1" true, "yes" gives no value.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto v = toNumber(t);
    if (!v)
        return std::nullopt;
    return *v != 0.0;
}

double leadingNumber(const QString& text) {
    // The text is not trimmed first: "  7 items" measures 3, and "  7" converts to 7; "abc" gives
    // 0.
    const qsizetype n = numberPrefix(text);
    if (n == 0)
        return 0;
    bool ok = false;
    const double v = text.left(n).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

const QStringList& adminShortcutList() {
    // Built once on the first call and kept, so every caller gets the same list.
    static const QStringList list = [] {
        QStringList l;
        // Rows run: 26 letters, the 21 plain keys, Space, then the 21 shifted keys, 69 in all; row
        // 0 is "Alt+A" and row 47 "Alt+Space".
        for (char c = 'A'; c <= 'Z'; ++c)
            l << QStringLiteral("Alt+") + QLatin1Char(c);
        const QString keys = QStringLiteral("`1234567890-=\\[];',./");
        const QString shifted = QStringLiteral("~!@#$%^&*()_+|{}:\"<>?");
        for (QChar k : keys)
            l << QStringLiteral("Alt+") + k;
        l << QStringLiteral("Alt+Space");
        // keys[i] pairs with shifted[i] by position, so both strings must stay the same length and
        // in step: row 49 is "Alt+Shift+1 (!)".
        for (qsizetype i = 0; i < keys.size(); ++i)
            l << QStringLiteral("Alt+Shift+") + keys[i] + QStringLiteral(" (") + shifted[i] +
                     QLatin1Char(')');
        return l;
    }();
    return list;
}

} // namespace wh
