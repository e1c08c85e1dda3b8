// On a full disk every save answers false and the file keeps what it held, byte for byte: never an empty or
// cut-short file in its place.
#include "config/Services.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "config/UserList.h"

#include "../../support/FullDisk.h"

#include <functional>

#include <gtest/gtest.h>

using namespace wh;
using wh::test::FullDisk;

namespace {

// One saver: the file it writes, the content placed there before the disk fills, and the save to
// run.
struct FullDiskCase {
    const char* name;
    const char* fileName;
    QByteArray before;
    // Saves into the data folder; returns the save's answer.
    std::function<bool(const QString& data)> save;
};

class FullDiskSave : public ::testing::TestWithParam<FullDiskCase> {};

// The old file is written first, then the disk filled, so the save has no room: it must answer
// false and leave the bytes as they were.
TEST_P(FullDiskSave, KeepsTheOldFile) {
    FullDisk disk;
    // Skipped, not failed, where no small file system can be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const FullDiskCase& c = GetParam();
    disk.write(QLatin1String(c.fileName), c.before);
    ASSERT_TRUE(disk.fill());

    EXPECT_FALSE(c.save(disk.folder()));
    EXPECT_EQ(disk.read(QLatin1String(c.fileName)), c.before);
}

// Only the data folder is set; every other member keeps its default.
Services servicesOn(const QString& data) {
    Services ctx;
    ctx.dataFolder = data;
    return ctx;
}

// Count, then two quoted fields for each user, on CRLF lines.
const QByteArray kUsers = " 2 \r\n\"alice\"\r\n\"a1\"\r\n\"bob\"\r\n\"b2\"\r\n";
// Two sections, one value holding commas.
const QByteArray kIni = "[Settings]\nAdminButton=3\n\n[TitleSettings]\nCaption=Public Library, Terminal 3\n";

INSTANTIATE_TEST_SUITE_P(
    Savers, FullDiskSave,
    ::testing::Values(
        FullDiskCase{"UserTableSaved", "users.lst", kUsers,
                     [](const QString& data) {
                         const std::vector<UserRecord> users{{QStringLiteral("carol"), QStringLiteral("c3")}};
                         return saveUserTable(servicesOn(data), users, 1);
                     }},
        FullDiskCase{"UserAppended", "users.lst", kUsers,
                     [](const QString& data) {
                         return appendUser(servicesOn(data), QStringLiteral("carol"), QStringLiteral("c3"));
                     }},
        FullDiskCase{"SettingsKey", "Wardenhouse.ini", kIni,
                     [](const QString& data) {
                         IniSettingsStore store(data + QStringLiteral("Wardenhouse.ini"));
                         // Saving one key rewrites the whole ini file.
                         return store.save(Key::TitleCaption, QStringLiteral("Reading Room"));
                     }},
        FullDiskCase{"SettingsDefaults", "Wardenhouse.ini", kIni,
                     [](const QString& data) {
                         IniSettingsStore store(data + QStringLiteral("Wardenhouse.ini"));
                         // writeDefaultSettings gives no answer, so the case answers with whether
                         // BackgroundType reads back as non-empty.
                         writeDefaultSettings(store);
                         return !store.read(Key::BackgroundType).isEmpty();
                     }}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

// A write that fails is no change: the facade signals the failure, never `changed`.
TEST(SettingsSaveFailure, SignalsTheFailureNotAChange) {
    // A store in memory whose writes can be made to fail on demand.
    MemorySettingsStore store;
    Settings settings(store);
    std::vector<Key> changed;
    std::vector<Key> failed;
    QObject::connect(&settings, &Settings::changed, [&changed](Key k) { changed.push_back(k); });
    QObject::connect(&settings, &Settings::saveFailed, [&failed](Key k) { failed.push_back(k); });

    // The first set succeeds; once writes fail, the second answers false, and the getter still
    // returns the first caption.
    EXPECT_TRUE(settings.setTitleCaption(QStringLiteral("Reading Room")));
    store.setWritesFail(true);
    EXPECT_FALSE(settings.setTitleCaption(QStringLiteral("Lobby")));

    EXPECT_EQ(changed, std::vector<Key>{Key::TitleCaption});
    EXPECT_EQ(failed, std::vector<Key>{Key::TitleCaption});
    EXPECT_EQ(settings.titleCaption(), QStringLiteral("Reading Room"));
}

} // namespace
