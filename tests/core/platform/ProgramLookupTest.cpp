// Where a button's program is found: a bare name in the data folder first, then on PATH.

#include "platform/ProgramLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wh;

namespace {

enum class Kind { Program, PlainFile, Folder };

// A data folder and one PATH folder, with PATH pointing at the latter for the test's length.
class ProgramLookup : public ::testing::Test {
  protected:
    QTemporaryDir root;
    QByteArray oldPath = qgetenv("PATH");

    void SetUp() override {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
        qputenv("PATH", (bin() + QStringLiteral(":/nonexistent")).toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    QString data() const { return root.path() + QStringLiteral("/data/"); }
    QString bin() const { return root.path() + QStringLiteral("/bin"); }

    static void make(const QString& path, Kind kind) {
        if (kind == Kind::Folder) {
            ASSERT_TRUE(QDir().mkpath(path));
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (kind == Kind::Program) {
            ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
    }
};

TEST_F(ProgramLookup, BareNamesLookInTheDataFolderThenPath) {
    make(data() + QStringLiteral("both"), Kind::Program);
    make(bin() + QStringLiteral("/both"), Kind::Program);
    make(data() + QStringLiteral("notrun"), Kind::PlainFile);
    make(bin() + QStringLiteral("/notrun"), Kind::Program);
    make(data() + QStringLiteral("adir"), Kind::Folder);
    make(bin() + QStringLiteral("/adir"), Kind::Program);
    make(bin() + QStringLiteral("/onpath"), Kind::Program);
    make(data() + QStringLiteral("local only"), Kind::Program);
    make(data() + QStringLiteral("onlydata"), Kind::Program);

    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"both", data() + QStringLiteral("both")},             // the data folder comes first
        {"onlydata", data() + QStringLiteral("onlydata")},     // not on PATH at all
        {"local only", data() + QStringLiteral("local only")}, // blanks in the name
        {"onpath", bin() + QStringLiteral("/onpath")},         // not in the data folder
        {"notrun", bin() + QStringLiteral("/notrun")},         // a file that cannot run is passed over
        {"adir", bin() + QStringLiteral("/adir")},             // so is a folder
        {"nowhere", QStringLiteral("nowhere")},                // left for the start to fail on
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findProgram(QString::fromUtf8(c.name), data()), c.expected) << c.name;
}

TEST_F(ProgramLookup, PathsAreTakenAsTheyStand) {
    make(data() + QStringLiteral("both"), Kind::Program);
    for (const char* path : {"./both", "/usr/bin/both", "sub/both", "/nonexistent/x"})
        EXPECT_EQ(findProgram(QString::fromUtf8(path), data()), QString::fromUtf8(path));
}

TEST_F(ProgramLookup, WithoutADataFolderOnlyPathIsSearched) {
    make(bin() + QStringLiteral("/onpath"), Kind::Program);
    EXPECT_EQ(findProgram(QStringLiteral("onpath"), QString()), bin() + QStringLiteral("/onpath"));
}

} // namespace
