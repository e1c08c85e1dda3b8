// Drive A: against a disk that changes under the explorer: links that must never be followed, a second
// thread swapping a subfolder for a link leading out while the routines work in it, and names that are not
// valid UTF-8.
#include "explorer/DriveA.h"
#include "explorer/DriveAFiles.h"
#include "explorer/LocalNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <cstdio> // renameat2
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wh;
namespace fs = std::filesystem;

namespace {

// Byte for byte, whatever the names hold.
void write(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    ASSERT_TRUE(f) << p;
    f << bytes;
}

std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return f ? std::string(std::istreambuf_iterator<char>(f), {}) : std::string("<missing>");
}

// Every entry below a folder with its kind and contents (links as links), to show that nothing changed.
std::vector<std::string> snapshot(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string line = e.path().native();
        if (e.is_symlink())
            line += " -> " + fs::read_symlink(e.path()).native();
        else if (e.is_regular_file())
            line += " = " + read(e.path());
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Both ways of walking down from the drive's folder: the kernel's own and one name at a time.
class WalkTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        DriveA::setStepwiseWalk(GetParam());
        drive = fs::path(tmp.path().toStdString()) / "floppy";
        outside = fs::path(tmp.path().toStdString()) / "outside";
        fs::create_directories(drive / "DOCS");
        fs::create_directories(outside / "dir");
        write(drive / "report.txt", "report");
        write(drive / "DOCS" / "a.txt", "aaa");
        write(outside / "secret.txt", "secret");
        write(outside / "dir" / "a.txt", "outside a");
    }
    void TearDown() override {
        DriveA::setStepwiseWalk(false);
        // QTemporaryDir cannot remove names that are not valid UTF-8.
        std::error_code ec;
        fs::remove_all(drive, ec);
    }
    DriveA driveA() const { return DriveA(QString::fromStdString(drive.native())); }

    QTemporaryDir tmp;
    fs::path drive;
    fs::path outside;
};

INSTANTIATE_TEST_SUITE_P(Walks, WalkTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Stepwise" : "Kernel"; });

// A link on the drive, leading inside or out, is never followed, listed or acted on by any routine.
TEST_P(WalkTest, LinksAreNeverFollowed) {
    fs::create_directory_symlink(drive / "DOCS", drive / "in_dir");
    fs::create_directory_symlink(outside / "dir", drive / "out_dir");
    fs::create_symlink(drive / "report.txt", drive / "in_file");
    fs::create_symlink(outside / "secret.txt", drive / "out_file");
    const auto driveBefore = snapshot(drive);
    const auto outsideBefore = snapshot(outside);
    const DriveA a = driveA();
    using namespace DriveAFiles;

    struct Op {
        const char* what;
        std::function<bool(const QString& link)> run;
    };
    const QString r = QStringLiteral("A:\\report.txt");
    const Op folderOps[] = {
        {"folderExists", [&](const QString& l) { return folderExists(a, l); }},
        {"createFolder in", [&](const QString& l) { return createFolder(a, l + QStringLiteral("\\new")); }},
        {"deleteFolder", [&](const QString& l) { return deleteFolder(a, l); }},
        {"copy into", [&](const QString& l) { return copyFile(a, r, l + QStringLiteral("\\")); }},
        {"copy out of", [&](const QString& l) { return copyFile(a, l + QStringLiteral("\\a.txt"), r); }},
        {"deleteFile in", [&](const QString& l) { return deleteFile(a, l + QStringLiteral("\\a.txt")); }},
        {"listed files", [&](const QString& l) { return !a.fileNames(l).isEmpty(); }},
        {"listed folder", [&](const QString&) { return a.folderNames(DriveA::root()).size() != 1; }},
        {"tree", [&](const QString&) { return a.subfolders(DriveA::root()).size() != 1; }},
        {"folderPath", [&](const QString& l) { return a.folderPath(l).has_value(); }},
    };
    const Op fileOps[] = {
        {"fileExists", [&](const QString& l) { return fileExists(a, l); }},
        {"copy from", [&](const QString& l) { return copyFile(a, l, QStringLiteral("A:\\x.txt")); }},
        {"copy onto", [&](const QString& l) { return copyFile(a, r, l); }},
        {"deleteFile", [&](const QString& l) { return deleteFile(a, l); }},
        {"deleteFolder", [&](const QString& l) { return deleteFolder(a, l); }},
        {"createFolder", [&](const QString& l) { return createFolder(a, l); }},
        {"listed", [&](const QString& l) { return a.fileNames(DriveA::root()).contains(l.mid(3)); }},
    };
    for (const char* link : {"A:\\in_dir", "A:\\out_dir"})
        for (const Op& op : folderOps)
            EXPECT_FALSE(op.run(QString::fromLatin1(link))) << op.what << " " << link;
    for (const char* link : {"A:\\in_file", "A:\\out_file"})
        for (const Op& op : fileOps)
            EXPECT_FALSE(op.run(QString::fromLatin1(link))) << op.what << " " << link;
    EXPECT_EQ(snapshot(drive), driveBefore);
    EXPECT_EQ(snapshot(outside), outsideBefore);
}

// A second thread swaps the subfolder SUB with a link to the folder outside, over and over, while every
// routine works inside SUB: whatever each one answers, nothing outside the drive is ever touched.
TEST_P(WalkTest, SwappingASubfolderForALinkNeverReachesOutside) {
    fs::create_directories(drive / "SUB");
    fs::create_directory_symlink(outside, drive / ".swap");
    // The same names outside as inside, so a routine led out would find something to act on.
    write(outside / "f.txt", "outside f");
    write(outside / "victim.txt", "outside victim");
    fs::create_directories(outside / "D");
    write(outside / "D" / "x.txt", "outside x");
    const auto before = snapshot(outside);

    // The real SUB wherever the swaps put it, to lay out each try in it.
    const UniqueFd sub(::open((drive / "SUB").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(sub.valid());
    const auto put = [&](const char* name, const char* text) {
        const UniqueFd fd(
            ::openat(sub.get(), name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
        ASSERT_TRUE(fd.valid()) << name;
        ASSERT_EQ(::write(fd.get(), text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
    };

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        const std::string a = (drive / "SUB").native();
        const std::string b = (drive / ".swap").native();
        while (!stop) {
            if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
                ++swaps;
        }
    });

    const DriveA d = driveA();
    using namespace DriveAFiles;
    constexpr int kTries = 200;
    for (int i = 0; i < kTries; ++i) {
        put("f.txt", "inside f");
        copyFile(d, QStringLiteral("A:\\SUB\\f.txt"), QStringLiteral("A:\\SUB\\Copy of f.txt"));
        put("victim.txt", "inside victim");
        deleteFile(d, QStringLiteral("A:\\SUB\\victim.txt"));
        ::mkdirat(sub.get(), "D", 0755);
        put("D/x.txt", "inside x");
        deleteFolder(d, QStringLiteral("A:\\SUB\\D"));
        if (createFolder(d, QStringLiteral("A:\\SUB\\new")))
            ::unlinkat(sub.get(), "new", AT_REMOVEDIR);
        // Rename: a copy, then the source goes.
        if (copyFile(d, QStringLiteral("A:\\SUB\\f.txt"), QStringLiteral("A:\\SUB\\g.txt")))
            deleteFile(d, QStringLiteral("A:\\SUB\\f.txt"));
        // Move into the folder and back out of it.
        if (copyFile(d, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\SUB\\")))
            copyFile(d, QStringLiteral("A:\\SUB\\report.txt"), QStringLiteral("A:\\DOCS\\"));
        EXPECT_FALSE(d.fileNames(QStringLiteral("A:\\SUB")).contains(QStringLiteral("secret.txt")));
        EXPECT_FALSE(d.folderNames(QStringLiteral("A:\\SUB")).contains(QStringLiteral("dir")));
    }
    stop = true;
    swapper.join();
    EXPECT_GT(swaps.load(), kTries) << "the swaps did not race the routines";
    EXPECT_EQ(snapshot(outside), before);
}

// "caf\xE9.txt" (not valid UTF-8) beside a real "caf\uFFFD.txt": each routine acts on the one it was given.
TEST_P(WalkTest, NamesThatAreNotUtf8AreTheirOwn) {
    const std::string latin = "caf\xE9.txt";
    const std::string replacement = "caf\xEF\xBF\xBD.txt";
    write(drive / latin, "latin");
    write(drive / replacement, "replacement");
    fs::create_directory(drive / "dir\xE9");
    fs::create_directory(drive / "dir\xEF\xBF\xBD");
    const DriveA a = driveA();
    using namespace DriveAFiles;

    const QStringList files = a.fileNames(DriveA::root());
    QString listed; // the name the list shows for the latin file
    for (const QString& name : files)
        if (toLocalName(name) == latin)
            listed = name;
    ASSERT_FALSE(listed.isEmpty()) << files.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("caf\uFFFD.txt")));
    EXPECT_NE(listed, QStringLiteral("caf\uFFFD.txt"));

    const QString path = DriveA::root() + listed;
    EXPECT_TRUE(fileExists(a, path));
    EXPECT_TRUE(copyFile(a, path, DriveA::root() + QStringLiteral("Copy of ") + listed));
    EXPECT_EQ(read(drive / ("Copy of " + latin)), "latin");
    // Rename, as the explorer does it: the copy, then the source goes.
    EXPECT_TRUE(copyFile(a, path, QStringLiteral("A:\\renamed.txt")));
    EXPECT_TRUE(deleteFile(a, path));
    EXPECT_EQ(read(drive / "renamed.txt"), "latin");
    EXPECT_FALSE(fs::exists(drive / latin));
    EXPECT_EQ(read(drive / replacement), "replacement");
    // And a new file of that name is made with the very bytes it was listed with.
    EXPECT_TRUE(copyFile(a, QStringLiteral("A:\\renamed.txt"), path));
    EXPECT_EQ(read(drive / latin), "latin");

    QString folder;
    for (const QString& name : a.folderNames(DriveA::root()))
        if (toLocalName(name) == "dir\xE9")
            folder = name;
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(a.folderPath(DriveA::root() + folder).has_value());
    EXPECT_TRUE(deleteFolder(a, DriveA::root() + folder));
    EXPECT_FALSE(fs::exists(drive / "dir\xE9"));
    EXPECT_TRUE(fs::is_directory(drive / "dir\xEF\xBF\xBD"));
    EXPECT_TRUE(createFolder(a, DriveA::root() + folder));
    EXPECT_TRUE(fs::is_directory(drive / "dir\xE9"));
}

TEST(LocalNames, EveryByteStringReadsBackToItself) {
    const std::string cases[] = {
        "plain.txt",
        "caf\xC3\xA9",
        "caf\xE9",
        "\xF0\x9F\x98\x80 smile",
        "\xC0\xAF overlong",
        "\xED\xA0\x80 surr",
        "\xF4\x90\x80\x80",
        "cut \xE2\x82",
        "\xFF\xFE",
        "\xEF\xBF\xBD",
        "\xF0\x9F\x98\x80\xE9",
    };
    std::vector<QString> texts;
    for (const std::string& bytes : cases) {
        const QString text = fromLocalName(bytes);
        EXPECT_EQ(toLocalName(text), bytes) << bytes;
        texts.push_back(text);
    }
    // Different names read as different texts.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_NE(texts[i], texts[j]) << cases[i] << " / " << cases[j];
    EXPECT_EQ(fromLocalName("caf\xC3\xA9"), QStringLiteral("caf\u00E9"));
    EXPECT_FALSE(toLocalName(QString(QChar(0xDC10))).has_value()); // a surrogate no reading gives
    EXPECT_FALSE(toLocalName(QString(QChar(0xD83D))).has_value());
}

} // namespace
