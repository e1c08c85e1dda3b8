// The typed settings facade: each read conversion, and the changed signal.
#include "config/Settings.h"

#include <gtest/gtest.h>

using namespace wh;

// Each case gets a fresh store holding one text, and the switch picks the getter for that key's
// kind, so a key added to the cases without a branch fails the test.
TEST(SettingsFacade, ReadConversionsByKind) {
    struct Case {
        Key key;
        const char* stored;
        const char* read; // the getter's result as text; "-" for no value
    };
    // A generic lambda turns any optional getter result into comparable text: "-" when there is no
    // value, T or F for a bool, otherwise the number.
    auto show = [](auto v) -> QString {
        if (!v)
            return QStringLiteral("-");
        // if constexpr makes the choice at compile time, so each instantiation compiles only the
        // branch for its own value type.
        if constexpr (std::is_same_v<std::decay_t<decltype(*v)>, bool>)
            return *v ? QStringLiteral("T") : QStringLiteral("F");
        else
            return QString::number(*v);
    };
    // "70000" gives no value because it is outside 16 bits. BackgroundType's getter rejects "1abc"
    // even though backgroundChoice in the next test reads the same text as 1.
    const Case cases[] = {
        // Whole numbers (rounded halves to even, 16-bit): skipped when not one.
        {Key::AdminButton, "3", "3"},
        {Key::AdminButton, "2.5", "2"},
        {Key::AdminButton, "70000", "-"},
        {Key::AdminButton, "x", "-"},
        // Numbers with their fraction.
        {Key::ScreenSaverDelay, "90.5", "90.5"},
        {Key::ScreenSaverDelay, "", "-"},
        {Key::BackgroundType, "1", "1"},
        {Key::BackgroundType, "1abc", "-"},
        // Flags: "True"/"False" any case, or a number.
        {Key::EnableUsers, "true", "T"},
        {Key::EnableUsers, "0", "F"},
        {Key::EnableUsers, "yes", "-"},
        // Long integers.
        {Key::TitleColor, "16777215", "16777215"},
        {Key::TitleColor, "red", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(info(c.key).name) + "=" + c.stored);
        MemorySettingsStore store;
        Settings s(store);
        // The text is saved after the Settings object is built, so the getters must read the store
        // when called.
        store.save(c.key, QLatin1String(c.stored));
        QString got;
        switch (c.key) {
        case Key::AdminButton:
            got = show(s.adminShortcutIndex());
            break;
        case Key::ScreenSaverDelay:
            got = show(s.screenSaverDelay());
            break;
        case Key::BackgroundType:
            got = show(s.backgroundType());
            break;
        case Key::EnableUsers:
            got = show(s.usersEnabled());
            break;
        case Key::TitleColor:
            got = show(s.titleColor());
            break;
        default:
            FAIL();
        }
        EXPECT_EQ(got, QLatin1String(c.read));
    }
}

// The same text goes into both keys. recordLog is true only when the leading number equals 1
// exactly, so "1.4" is false. The choice getters round the leading number half to even: "1.4"
// gives 1, "0.5" gives 0, and "True" has no leading number, so it gives 0.
TEST(SettingsFacade, LeadingNumberReadsAndTheLoggingTest) {
    struct Case {
        const char* stored;
        bool logging;  // the leading number equals 1
        qint64 choice; // the leading number, rounded
    };
    const Case cases[] = {{"1", true, 1},    {"1.0", true, 1},  {"1abc", true, 1}, {"", false, 0},
                          {"1.4", false, 1}, {"0.5", false, 0}, {"2", false, 2},   {"True", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore store;
        Settings s(store);
        store.save(Key::RecordLog, QLatin1String(c.stored));
        store.save(Key::BackgroundType, QLatin1String(c.stored));
        EXPECT_EQ(s.recordLog(), c.logging);
        EXPECT_EQ(s.recordLogChoice(), c.choice);
        EXPECT_EQ(s.backgroundChoice(), c.choice);
    }
}

// Each compound getter reads several keys and drops only the parts it cannot convert. For the
// button font, "big" and "maybe" keep the default size 10 and italic off, while "TRUE" is read as
// bold.
TEST(SettingsFacade, CompoundReadsKeepWhatCannotBeConverted) {
    MemorySettingsStore store;
    Settings s(store);
    // The button font starts from its defaults; what cannot be read keeps the default.
    store.save(Key::ButtonFontSize, QStringLiteral("big"));
    store.save(Key::ButtonFontBold, QStringLiteral("TRUE"));
    store.save(Key::ButtonFontName, QStringLiteral("Serif"));
    store.save(Key::ButtonFontItalic, QStringLiteral("maybe"));
    EXPECT_EQ(s.buttonFont(), (ButtonFontSpec{10, true, false, QStringLiteral("Serif"), false, false}));
    // A title size of 0 or less is no size.
    store.save(Key::TitleFontSize, QStringLiteral("0"));
    store.save(Key::TitleFontItalic, QStringLiteral("False"));
    EXPECT_FALSE(s.titleFont().size.has_value());
    EXPECT_EQ(s.titleFont().italic, false);
    EXPECT_FALSE(s.titleFont().bold.has_value());
    // Gradient components: not a whole number reads as 0.
    store.save(Key::GradientIniR, QStringLiteral("255"));
    store.save(Key::GradientEndB, QStringLiteral("blue"));
    EXPECT_EQ(s.gradient().startRed, 255);
    EXPECT_EQ(s.gradient().endBlue, 0);
    // gradientTexts gives the stored texts unconverted, so "blue" is still visible where
    // gradient() shows 0.
    EXPECT_EQ(s.gradientTexts().endBlue, QStringLiteral("blue"));
    // Explorer permissions: a whole number other than 0, no value for anything else.
    store.save(Key::FECopyFile, QStringLiteral("2"));
    store.save(Key::FEMoveFile, QStringLiteral("True"));
    store.save(Key::FEDeleteFile, QStringLiteral("0"));
    // The permissions are indexed in key table order: 2 is FECopyFile, 3 is FEDeleteFile and 5 is
    // FEMoveFile. "True" is not a whole number, so index 5 has no value.
    const ExplorerPermissionValues p = s.explorerPermissions();
    EXPECT_EQ(p[2], true);
    EXPECT_EQ(p[3], false);
    EXPECT_FALSE(p[5].has_value());
    // Only the exact text "True" is a run still going.
    store.save(Key::CurrentlyRunning, QStringLiteral("true"));
    EXPECT_FALSE(s.currentlyRunning());
}

// Flags are written as "True" or "0"/"1", and sizes keep their fraction. Each key written emits
// changed once, in write order: 1 for the running flag, 1 for logging, 6 for the title font
// starting with TitleFontBold, and 6 for the permissions ending with FEMoveFile.
// setExplorerPermissions takes the six flags in key table order, so index 1 is FEDeleteFolder and
// index 4 is FERenameFile.
TEST(SettingsFacade, SettersWriteTheStoredFormsAndSignalEachKey) {
    MemorySettingsStore store;
    Settings s(store);
    std::vector<Key> changed;
    // A direct connection in the same thread runs the lambda during each emit, so changed fills as
    // the setters run.
    QObject::connect(&s, &Settings::changed, [&](Key k) { changed.push_back(k); });
    EXPECT_TRUE(s.setCurrentlyRunning(true));
    EXPECT_EQ(store.read(Key::CurrentlyRunning), QStringLiteral("True"));
    s.setRecordLog(false);
    EXPECT_EQ(store.read(Key::RecordLog), QStringLiteral("0"));
    s.setTitleFont(true, false, QStringLiteral("Serif"), 10.5, false, true);
    EXPECT_EQ(store.read(Key::TitleFontSize), QStringLiteral("10.5"));
    EXPECT_EQ(store.read(Key::TitleFontBold), QStringLiteral("True"));
    s.setExplorerPermissions({true, false, true, false, true, false});
    EXPECT_EQ(store.read(Key::FEDeleteFolder), QStringLiteral("0"));
    EXPECT_EQ(store.read(Key::FERenameFile), QStringLiteral("1"));
    ASSERT_EQ(changed.size(), 2u + 6u + 6u);
    EXPECT_EQ(changed[0], Key::CurrentlyRunning);
    EXPECT_EQ(changed[1], Key::RecordLog);
    EXPECT_EQ(changed[2], Key::TitleFontBold);
    EXPECT_EQ(changed.back(), Key::FEMoveFile);
}
