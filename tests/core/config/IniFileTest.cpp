// The settings store and the deployment settings read every value whole, as it was written or typed, and
// write the file so that QSettings (what earlier runs and other machines read it with) reads the same texts.
#include "config/IniFile.h"
#include "config/DeployConfig.h"
#include "config/SettingsStore.h"

#include "../../support/WarningCapture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wh;

namespace {

// ASSERT_TRUE inside a helper only returns from the helper, so on a failed open nothing is written
// and the calling test carries on against a missing file.
void writeFile(const QString& fileName, const QByteArray& bytes) {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened; the tests use it only to print a file's
// bytes next to a failed expectation.
QByteArray readFile(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// wardenhouse.conf holding these bytes, as read, and the warnings reading it gave.
struct LoadedConfig {
    DeployConfig conf;
    std::vector<test::LoggedWarning> warnings;
};
// The capture starts after the file is written, so only warnings raised by load itself are
// counted. The temporary folder is removed on return, so the result must carry everything a test
// needs.
LoadedConfig loadDeployConfig(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("wardenhouse.conf"));
    writeFile(name, bytes);
    const test::WarningCapture capture;
    // The second argument is the temporary folder's path ending in '/'.
    LoadedConfig loaded{DeployConfig::load(name, dir.path() + QLatin1Char('/'), false), {}};
    loaded.warnings = capture.logged();
    return loaded;
}

// Lines typed by hand into the file, and what they read as.
struct Typed {
    const char* line;
    const char* value;
};

class TypedValue : public ::testing::TestWithParam<Typed> {};

// The typed line is the last line of a CR LF file and sits under [TitleSettings], so it is read as
// Caption, while [Settings] holds a key the test saves afterwards.
TEST_P(TypedValue, ReadsAsTyped) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Wardenhouse.ini"));
    writeFile(name,
              QByteArray("[Settings]\r\nAdminButton=3\r\n[TitleSettings]\r\n") + GetParam().line + "\r\n");
    IniSettingsStore store(name);
    EXPECT_EQ(store.read(Key::TitleCaption), QString::fromUtf8(GetParam().value));

    // Saving another key keeps the typed value's text, and QSettings reads it the same.
    ASSERT_TRUE(store.save(Key::AdminButton, QStringLiteral("5")));
    // This read comes after the save rewrote the file, so the typed line's text must survive our
    // own rewrite, not just the first parse.
    EXPECT_EQ(store.read(Key::TitleCaption), QString::fromUtf8(GetParam().value));
    EXPECT_EQ(store.read(Key::AdminButton), QStringLiteral("5"));
    // A separate reader of the same file checks that the rewritten form means the same text to
    // QSettings.
    QSettings qs(name, QSettings::IniFormat);
    EXPECT_EQ(qs.value(QStringLiteral("TitleSettings/Caption")).toString(),
              QString::fromUtf8(GetParam().value));
}

// Blanks around '=' are dropped but inner blanks kept ("Caption = a,b ,  c" reads "a,b ,  c"). A
// ';' after text is part of the value. Outer quotes are removed, keeping the blanks inside them.
// Backslashes stay literal, a second '=' is kept, and an empty value reads as empty. Tests are
// named by index because the lines are not valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Lines, TypedValue,
    ::testing::Values(Typed{"Caption=Public Library, Terminal 3", "Public Library, Terminal 3"},
                      Typed{"Caption = a,b ,  c", "a,b ,  c"},
                      Typed{"Caption=Hall; Terminal 3", "Hall; Terminal 3"},
                      Typed{"Caption=\"  Smith, J.  \"", "  Smith, J.  "},
                      Typed{"Caption=C:\\Kiosk\\Title", "C:\\Kiosk\\Title"},
                      Typed{"Caption=Caf\xc3\xa9 =  Bar", "Caf\xc3\xa9 =  Bar"}, Typed{"Caption=", ""}),
    [](const ::testing::TestParamInfo<Typed>& info) { return std::to_string(info.index); });

// Texts a writer may store: each reaches QSettings unchanged, and each that QSettings wrote reads unchanged.
class StoredText : public ::testing::TestWithParam<QString> {};

// Saving Caption after Password rewrites the file with Password already in it, so the stored form
// must also survive being parsed and written again. The second half runs the other way: QSettings
// writes and our store reads.
TEST_P(StoredText, SameForQSettings) {
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.ini"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
    IniSettingsStore store(ours);
    ASSERT_TRUE(store.save(Key::Password, GetParam()));
    ASSERT_TRUE(store.save(Key::TitleCaption, QStringLiteral("after")));
    {
        QSettings qs(ours, QSettings::IniFormat);
        EXPECT_EQ(qs.value(QStringLiteral("Settings/Password")).toString(), GetParam())
            << readFile(ours).data();
        EXPECT_EQ(qs.value(QStringLiteral("TitleSettings/Caption")).toString(), QStringLiteral("after"));
    }
    EXPECT_EQ(store.read(Key::Password), GetParam());
    {
        // The braces end the QSettings object before the read below; its destructor writes pending
        // changes to the file.
        QSettings qs(theirs, QSettings::IniFormat);
        qs.setValue(QStringLiteral("Settings/Password"), GetParam());
    }
    EXPECT_EQ(IniSettingsStore(theirs).read(Key::Password), GetParam()) << readFile(theirs).data();
}

// The cases cover QSettings' special forms: a leading '@', which it treats as a type marker,
// comment and section characters, a percent sign, quotes, backslashes, control characters,
// non-ASCII text and the empty string.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredText,
    ::testing::Values(QStringLiteral("plain"), QStringLiteral("Public Library, Terminal 3"),
                      QStringLiteral("a;b=c"), QStringLiteral("  outer blanks  "),
                      QStringLiteral("say \"hi\""), QStringLiteral("C:\\Kiosk\\pic.bmp"),
                      QStringLiteral("@home"), QStringLiteral("@@twice"),
                      QStringLiteral("tab\there\nline\rend"), QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac 1"),
                      QString(QChar(1)) + QStringLiteral("5a") + QChar(0x7f) + QChar(0xff),
                      QStringLiteral("#x"), QStringLiteral("[x]"), QStringLiteral("%20"), QString()),
    [](const ::testing::TestParamInfo<QString>& info) { return std::to_string(info.index); });

// The parse drops the comment line. Writing puts a blank line between sections and uses LF. A
// changed key keeps its place, and a new key goes to the end of its section.
TEST(IniFile, KeepsSectionsAndKeysInOrder) {
    IniFile ini = IniFile::parse("; a comment\n[TitleSettings]\nFontName=Arial\n[Settings]\nB=2\nA=1\n");
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("B"), QStringLiteral("3"));
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("C"), QStringLiteral("4"));
    EXPECT_EQ(ini.bytes(), QByteArray("[TitleSettings]\nFontName=Arial\n\n[Settings]\nB=3\nA=1\nC=4\n"));
}

// Keys before any section and keys under [General] are both read, and a comma never splits a
// value.
TEST(DeployConfig, ReadsACommaValueWhole) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("wardenhouse.conf"));
    writeFile(name, "RootUser=admin\nShutdownCommand=/sbin/shutdown -h now, please\n[General]\n"
                    "DriveA=/media/Floppy, Drive A\n");
    const DeployConfig c = DeployConfig::load(name, dir.path() + QLatin1Char('/'), false);
    EXPECT_EQ(c.RootUser, QStringLiteral("admin"));
    EXPECT_EQ(c.ShutdownCommand, QStringLiteral("/sbin/shutdown -h now, please"));
    EXPECT_EQ(c.DriveA, QStringLiteral("/media/Floppy, Drive A"));
}

// The keys are read with or without a "[Wardenhouse]" section; whatever else the file holds is named on
// stderr so that a mistyped key or section never falls back to its default unseen.
TEST(DeployConfig, ReadsTheKeysWithOrWithoutASectionAndNamesTheRest) {
    // The first three cases show the section name is matched in any case, and that CR LF, comment
    // lines and blanks around '=' are accepted. When a key appears both before and inside
    // [Wardenhouse], the sectioned value wins. Key names are matched exactly, so a differently
    // cased or misspelt key, like an unknown section, leaves the default and adds one warning
    // each.
    const struct {
        const char* file;
        const char* password; // RootPassword as read
        std::vector<const char*> warnings;
    } cases[] = {
        {"RootPassword=ABCD\n", "ABCD", {}},
        {"[Wardenhouse]\nRootPassword=ABCD\n", "ABCD", {}},
        {"[wardenhouse]\r\n; a comment\r\nRootPassword = ABCD\r\n", "ABCD", {}},
        {"RootPassword=TOP\n[Wardenhouse]\nRootPassword=ABCD\n", "ABCD", {}},
        {"[General]\nRootPassword=ABCD\n", "ABCD", {}},
        {"[Kiosk]\nRootPassword=ABCD\n", "QX7B", {"unknown section [Kiosk]"}},
        {"rootpassword=ABCD\nRootPasword=EFGH\n",
         "QX7B",
         {"unknown key rootpassword", "unknown key RootPasword"}},
    };
    for (const auto& c : cases) {
        const auto [conf, warnings] = loadDeployConfig(c.file);
        EXPECT_EQ(conf.RootPassword, QLatin1String(c.password)) << c.file;
        // An ASSERT here ends the test at the first mismatched count, so the index loop below
        // never reads past the captured warnings.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.file;
        for (size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_TRUE(warnings[i].text.contains(QLatin1String(c.warnings[i])))
                << c.file << warnings[i].text.toStdString();
    }
}

// AdminTimeout is a number of minutes; anything else keeps the default (never) and says so.
TEST(DeployConfig, ReadsAdminTimeoutInMinutes) {
    // Only whole numbers from 0 to 1440 are taken, with blanks trimmed. An empty file gives 0
    // without a warning. A value too large for any integer also falls back to 0 with a warning
    // rather than wrapping.
    const struct {
        const char* file;
        int minutes;
        bool warned;
    } cases[] = {
        {"", 0, false},
        {"AdminTimeout=15\n", 15, false},
        {"AdminTimeout= 0 \n", 0, false},
        {"AdminTimeout=1440\n", 1440, false},
        {"AdminTimeout=1441\n", 0, true},
        {"AdminTimeout=-5\n", 0, true},
        {"AdminTimeout=ten\n", 0, true},
        {"AdminTimeout=99999999999999999999\n", 0, true},
    };
    for (const auto& c : cases) {
        const auto [conf, warnings] = loadDeployConfig(c.file);
        EXPECT_EQ(conf.AdminTimeout, c.minutes) << c.file;
        // Only whether some warning appeared is compared; its text is not checked here.
        EXPECT_EQ(!warnings.empty(), c.warned) << c.file;
    }
}

} // namespace
