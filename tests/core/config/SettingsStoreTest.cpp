/*
 * Checks the key table that maps each Key to its name and default, the filling of defaults into a
 * store, the ini-file store on disk and the free functions that turn stored texts into numbers and
 * flags. RecordingStore wraps a MemorySettingsStore and logs every write that goes through the
 * SettingsStore interface, so the order in which writeDefaultSettings visits keys can be checked.
 * Setup writes go to the inner store directly and are not logged. The conversion tests pin
 * rounding, range and parse rules case by case.
 */
#include "config/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wh;

// Of the 36 entries, 32 carry a default and must appear in the listed order; the other four have a
// null default and are skipped when matching names.
TEST(Settings, KeyTableHasThirtySixKeysInDefaultOrder) {
    const auto keys = allKeys();
    ASSERT_EQ(keys.size(), 36u);
    const char* order[] = {"AdminButton",
                           "BackgroundType",
                           "ButtonFontBold",
                           "ButtonFontItalic",
                           "ButtonFontName",
                           "ButtonFontSize",
                           "ButtonFontStrikeThru",
                           "ButtonFontUnderline",
                           "EnableUsers",
                           "FECreateFolder",
                           "FEDeleteFolder",
                           "FECopyFile",
                           "FEDeleteFile",
                           "FERenameFile",
                           "FEMoveFile",
                           "GradientEndB",
                           "GradientEndG",
                           "GradientEndR",
                           "GradientIniB",
                           "GradientIniG",
                           "GradientIniR",
                           "RecordLog",
                           "ScreenSaverDelay",
                           "StretchPicture",
                           "Caption",
                           "Color",
                           "FontBold",
                           "FontItalic",
                           "FontName",
                           "FontSize",
                           "FontStrikeThru",
                           "FontUnderline"};
    int withDefault = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].id, static_cast<Key>(i)); // info(key) indexes the table by the enum
        // defaultValue is a pointer; null marks a key that has no default.
        if (keys[i].defaultValue) {
            EXPECT_STREQ(keys[i].name, order[withDefault]);
            ++withDefault;
        }
    }
    EXPECT_EQ(withDefault, 32);
}

// Records the order of reads and writes so the visiting order can be checked.
class RecordingStore : public SettingsStore {
  public:
    using SettingsStore::read;
    // The using-declaration keeps the base class's Key-taking read overloads visible, which
    // declaring this two-string read would otherwise hide.
    QString read(const QString& s, const QString& k) const override { return inner.read(s, k); }
    // The section and key are logged as "section/key" before the write is passed on, so even a
    // failed write is recorded.
    bool save(const QString& s, const QString& k, const QString& v) override {
        writes << s + QLatin1Char('/') + k;
        return inner.save(s, k, v);
    }
    MemorySettingsStore inner;
    QStringList writes;
};

// Only absent or empty keys get their default; non-empty values stay even when they are out of
// range or unreadable. AdminButton and RecordLog are kept, so 32 defaults minus 2 gives 30 writes,
// and the first write is BackgroundType because AdminButton, first in the table, is skipped. Keys
// without a default are never created.
TEST(Settings, WriteDefaultSettingsFillsOnlyEmptyKeys) {
    RecordingStore store;
    store.inner.save(QStringLiteral("Settings"), QStringLiteral("AdminButton"),
                     QStringLiteral("77")); // out of range, kept
    store.inner.save(QStringLiteral("TitleSettings"), QStringLiteral("Caption"),
                     QString()); // empty, replaced
    store.inner.save(QStringLiteral("Settings"), QStringLiteral("RecordLog"), QStringLiteral("garbage"));
    writeDefaultSettings(store);
    EXPECT_EQ(store.read(Key::AdminButton), QStringLiteral("77"));
    EXPECT_EQ(store.read(Key::RecordLog), QStringLiteral("garbage"));
    EXPECT_EQ(store.read(Key::TitleCaption), QStringLiteral("Wardenhouse 2001 By Rowan Tillery"));
    EXPECT_EQ(store.read(Key::TitleColor), QStringLiteral("16777215"));
    EXPECT_EQ(store.read(Key::GradientIniB), QStringLiteral("255"));
    EXPECT_EQ(store.read(Key::ScreenSaverDelay), QStringLiteral("300"));
    EXPECT_EQ(store.writes.size(), 30);
    EXPECT_EQ(store.writes.first(), QStringLiteral("Settings/BackgroundType"));
    EXPECT_EQ(store.writes.last(), QStringLiteral("TitleSettings/FontUnderline"));
    EXPECT_FALSE(store.inner.contains(QStringLiteral("Settings"), QStringLiteral("Password")));
    EXPECT_FALSE(store.inner.contains(QStringLiteral("Settings"), QStringLiteral("PicturePath")));
    EXPECT_FALSE(store.inner.contains(QStringLiteral("Settings"), QStringLiteral("ScreenSaverPath")));

    store.writes.clear();
    // Once every key with a default holds text, a second pass writes nothing.
    writeDefaultSettings(store);
    EXPECT_TRUE(store.writes.isEmpty());
}

// The cfg folder does not exist at first: a read then gives empty text, and the save must create
// the folder and file, as the second store's read shows.
TEST(Settings, IniStoreRoundTripsAndKeepsModeOwnerOnly) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/cfg/Wardenhouse.ini");
    IniSettingsStore store(file);
    EXPECT_EQ(store.read(Key::TitleCaption), QString());
    const QString tricky = QStringLiteral("C:\\pics\\a, b;c=d \"q\" é");
    // The save results go unchecked here; the reads from a fresh store below are what prove the
    // values were written.
    store.save(Key::PicturePath, tricky);
    store.save(Key::TitleCaption, QStringLiteral("Hello"));
    IniSettingsStore again(file);
    EXPECT_EQ(again.read(Key::PicturePath), tricky);
    EXPECT_EQ(again.read(QStringLiteral("TitleSettings"), QStringLiteral("Caption")),
              QStringLiteral("Hello"));
    const auto groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group or other permission bits may be set on the written file.
    EXPECT_FALSE(QFile::permissions(file) & groupOrOther);
}

// Halves round to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2). Blanks are trimmed, an exponent
// is accepted, and the result must fit 16 bits, so 32768 and -32769 give no value. Empty text or
// trailing letters also give no value.
TEST(Conversions, Integer) {
    struct Case {
        const char* text;
        std::optional<qint16> want;
    } cases[] = {
        {"0", 0},
        {"68", 68},
        {"-5", -5},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {" 12 ", 12},
        {"32767", 32767},
        {"32768", std::nullopt},
        {"-32768", -32768},
        {"-32769", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1e3", 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toInteger(QString::fromLatin1(c.text)), c.want) << c.text;
}

// toLongInteger is limited to the signed 32-bit range. toFlag takes True or False in any case, or
// any number, with non-zero meaning true. leadingNumber parses only the number at the start,
// ignoring what follows, and gives 0 when there is none.
TEST(Conversions, NumberFlagLongAndLeading) {
    EXPECT_EQ(toNumber(QStringLiteral("13.8")), 13.8);
    EXPECT_EQ(toNumber(QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(toLongInteger(QStringLiteral("16777215")), 16777215);
    EXPECT_EQ(toLongInteger(QStringLiteral("2147483648")), std::nullopt);

    struct FlagCase {
        const char* text;
        std::optional<bool> want;
    } flags[] = {
        {"True", true}, {"true", true},     {"TRUE", true},        {"1", true},
        {"-1", true},   {"2", true},        {"False", false},      {"false", false},
        {"0", false},   {"", std::nullopt}, {"yes", std::nullopt},
    };
    for (const auto& c : flags)
        EXPECT_EQ(toFlag(QString::fromLatin1(c.text)), c.want) << c.text;

    struct LeadCase {
        const char* text;
        double want;
    } leads[] = {
        {"1", 1}, {"1abc", 1}, {"2", 2}, {"", 0}, {"abc", 0}, {" 1 ", 1}, {"1.0x", 1}, {"-1", -1},
    };
    for (const auto& c : leads)
        EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)), c.want) << c.text;
}

// The list has 69 entries: the 26 Alt+letter entries from index 0, then unshifted keys from 26 to
// 46, Alt+Space at 47, and shifted keys with their printed character from 48 to 68.
TEST(Settings, AdminShortcutList) {
    const QStringList& l = adminShortcutList();
    ASSERT_EQ(l.size(), 69);
    EXPECT_EQ(l[0], QStringLiteral("Alt+A"));
    EXPECT_EQ(l[25], QStringLiteral("Alt+Z"));
    EXPECT_EQ(l[26], QStringLiteral("Alt+`"));
    EXPECT_EQ(l[36], QStringLiteral("Alt+0"));
    EXPECT_EQ(l[39], QStringLiteral("Alt+\\"));
    EXPECT_EQ(l[46], QStringLiteral("Alt+/"));
    EXPECT_EQ(l[47], QStringLiteral("Alt+Space"));
    EXPECT_EQ(l[48], QStringLiteral("Alt+Shift+` (~)"));
    EXPECT_EQ(l[65], QStringLiteral("Alt+Shift+' (\")"));
    EXPECT_EQ(l[68], QStringLiteral("Alt+Shift+/ (?)"));
}
