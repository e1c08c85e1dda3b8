// A save that fails leaves exactly one warning in the config category, naming the file, and never the
// password it was writing, scrambled or not, nor its length.
#include "config/ButtonModel.h"
#include "config/PasswordScrambler.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "config/UserList.h"

#include "../../support/TempContext.h"
#include "../../support/WarningCapture.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace wh;
using wh::test::TempContext;
using wh::test::WarningCapture;

namespace {

// The length is fixed at 20 so the test can look for that number in the warning text.
const QString kSecret = QStringLiteral("Hunter2-Swordfish-Xq"); // 20 characters

struct Saver {
    const char* name;
    // Saves into the folder `data` (which cannot hold files) and returns the save's answer and the file.
    std::function<std::pair<bool, QString>(const QString& data)> save;
};

class WriteFailureWarning : public ::testing::TestWithParam<Saver> {};

// A regular file named blocker takes the data folder's place, so creating the folder or a file
// below it fails. The capture starts just before the save, so any warning raised while setting up
// is not counted.
TEST_P(WriteFailureWarning, LogsOneLineWithoutTheSecret) {
    TempContext t;
    // A regular file where the data folder should be: every write below it fails, for root as well.
    t.write(QStringLiteral("blocker"), "x");
    const QString data = t.path(QStringLiteral("blocker")) + QLatin1Char('/');

    WarningCapture capture;
    const auto [ok, fileName] = GetParam().save(data);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(fileName));

    ASSERT_EQ(capture.logged().size(), 1u);
    const auto& w = capture.logged().front();
    EXPECT_EQ(w.category, QByteArrayLiteral("wh.config"));
    EXPECT_TRUE(w.text.contains(fileName)) << w.text.toStdString();
    // The file name and temporary folder are removed first, because a path may itself contain
    // digits. The message must still say more than the path.
    QString rest = w.text;
    rest.remove(fileName).remove(t.dir.path());
    EXPECT_FALSE(rest.isEmpty());
    EXPECT_FALSE(w.text.contains(kSecret)) << w.text.toStdString();
    // value() requires the scrambler to accept the secret; a scrambler that rejected it would
    // throw here instead of passing.
    EXPECT_FALSE(w.text.contains(scramblePassword(kSecret).value())) << w.text.toStdString();
    EXPECT_FALSE(rest.contains(QString::number(kSecret.size()))) << w.text.toStdString();
}

// Five savers share the test: the button list, a user append, a full user table save, the
// definable password through Settings, and a raw Password key through the ini store.
INSTANTIATE_TEST_SUITE_P(
    Savers, WriteFailureWarning,
    ::testing::Values(
        Saver{"ButtonList",
              [](const QString& data) {
                  ButtonModel model(data + QStringLiteral("butticon.lst"));
                  model.append(ButtonRecord{kSecret, 0, 0, 1200, 600, QStringLiteral("/bin/true")});
                  return std::pair{model.save(), data + QStringLiteral("butticon.lst")};
              }},
        Saver{"UserAppended",
              [](const QString& data) {
                  Services ctx;
                  ctx.dataFolder = data;
                  return std::pair{appendUser(ctx, QStringLiteral("alice"), kSecret),
                                   data + QStringLiteral("users.lst")};
              }},
        Saver{"UserTableSaved",
              [](const QString& data) {
                  Services ctx;
                  ctx.dataFolder = data;
                  const std::vector<UserRecord> users{{QStringLiteral("alice"), kSecret}};
                  return std::pair{saveUserTable(ctx, users, 1), data + QStringLiteral("users.lst")};
              }},
        Saver{"DefinablePassword",
              [](const QString& data) {
                  IniSettingsStore store(data + QStringLiteral("Wardenhouse.ini"));
                  Settings settings(store);
                  // The setter is given the scrambled form, so both the plain and the scrambled
                  // secret are checked for in the warning.
                  return std::pair{settings.setDefinablePassword(scramblePassword(kSecret).value()),
                                   store.fileName()};
              }},
        Saver{"StoreKey",
              [](const QString& data) {
                  IniSettingsStore store(data + QStringLiteral("Wardenhouse.ini"));
                  return std::pair{store.save(Key::Password, kSecret), store.fileName()};
              }}),
    [](const ::testing::TestParamInfo<Saver>& info) { return std::string(info.param.name); });

} // namespace
