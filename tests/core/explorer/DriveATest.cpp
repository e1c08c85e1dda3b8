// Drive A: confinement and the file-system routines of Floppy Explorer.
#include "explorer/DriveA.h"
#include "explorer/DriveAFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace wh;
namespace fs = std::filesystem;

namespace {

// A drive folder "floppy" beside a folder "outside" that nothing may touch, with links leading both ways.
struct DriveFixture : ::testing::Test {
    // Owns the scratch folder that holds both "floppy" and "outside", so a link from one to the
    // other stays inside it; QTemporaryDir removes it when the fixture is destroyed.
    QTemporaryDir tmp;
    // The drive's folder as a QString for the DriveA constructor; drive below holds the same place
    // as a local fs::path for checks made straight on disk.
    QString drivePath;
    QString outsidePath;
    fs::path drive;
    fs::path outside;

    // Builds a drive with a nested folder, a hidden file and one of each kind of link, beside an
    // outside folder whose contents every test can compare before and after.
    void SetUp() override {
        drivePath = tmp.path() + QStringLiteral("/floppy");
        outsidePath = tmp.path() + QStringLiteral("/outside");
        drive = toLocalPath(drivePath);
        outside = toLocalPath(outsidePath);
        fs::create_directories(drive / "DOCS" / "SUB");
        fs::create_directories(outside / "dir");
        write(drive / "report.txt", "report");
        write(drive / ".hidden", "h");
        write(drive / "DOCS" / "a.txt", "aaa");
        write(drive / "DOCS" / "SUB" / "b.txt", "bbb");
        write(outside / "secret.txt", "secret");
        write(outside / "dir" / "keep.txt", "keep");
        // Links leading out: one to a folder and one to a file, each with real contents a routine
        // that followed them would find.
        fs::create_directory_symlink(outside / "dir", drive / "out_dir");
        fs::create_symlink(outside / "secret.txt", drive / "out_file");
        fs::create_symlink(outside / "new.txt", drive / "dangling_out"); // target missing
        fs::create_symlink("../..", drive / "DOCS" / "up");
        fs::create_symlink(drive / "DOCS", drive / "in_dir");
        fs::create_symlink(drive / "report.txt", drive / "in_file");
        // A link to itself never resolves, so any routine that resolves links on this name would
        // hit the system's loop error.
        fs::create_symlink(drive / "loop", drive / "loop");
    }

    // Goes through fromLocalPath so the bytes of the path reach QFile unchanged; a failed ASSERT
    // here ends only this helper, not the calling test.
    static void write(const fs::path& p, const QByteArray& bytes) {
        QFile f(fromLocalPath(p));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file reads as "<missing>", which differs from every content the
    // tests write.
    static QByteArray read(const fs::path& p) {
        QFile f(fromLocalPath(p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every file below a folder with its contents, to show that nothing outside changed.
    static QStringList snapshot(const fs::path& folder) {
        // Each entry becomes "path=contents"; sorting makes two snapshots comparable whatever
        // order the folder iterator returns.
        QStringList out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            out << fromLocalPath(e.path()) + QLatin1Char('=') + QString::fromLatin1(read(e.path()));
        out.sort();
        return out;
    }
    // A fresh DriveA on each call, so every test starts from the drive's current state on disk.
    DriveA driveA() const { return DriveA(drivePath); }
};

// Checks that the drive letter may be in either case, that a trailing backslash is dropped, and
// that folder names must match exactly.
TEST_F(DriveFixture, FolderPathsInsideTheDrive) {
    const DriveA a = driveA();
    EXPECT_EQ(a.folderPath(QStringLiteral("A:\\")), QStringLiteral("A:\\"));
    EXPECT_EQ(a.folderPath(QStringLiteral("a:\\DOCS")), QStringLiteral("A:\\DOCS"));
    EXPECT_EQ(a.folderPath(QStringLiteral("A:\\DOCS\\SUB\\")), QStringLiteral("A:\\DOCS\\SUB"));
    EXPECT_EQ(a.folderPath(QStringLiteral("A:\\docs")), std::nullopt); // names are exact
    EXPECT_EQ(a.folderPath(QStringLiteral("A:\\report.txt")), std::nullopt);
    EXPECT_EQ(a.folderPath(QStringLiteral("A:\\missing\\deeper")), std::nullopt);
    EXPECT_EQ(a.folderPath(QStringLiteral("A:\\in_dir")), std::nullopt); // a link, even one leading inside
    EXPECT_EQ(DriveA::pathParts(QStringLiteral("A:\\DOCS\\new folder")),
              QStringList({QStringLiteral("DOCS"), QStringLiteral("new folder")}));
    EXPECT_EQ(DriveA::pathParts(QStringLiteral("A:\\")), QStringList());
}

// Each path tries a different way out: dot parts, "/" as a separator, an empty part, another
// drive, no drive, or a link.
TEST_F(DriveFixture, RefusesHostilePaths) {
    const DriveA a = driveA();
    const char* hostile[] = {
        "A:\\..", // the drive folder's parent
        "A:\\..\\outside\\secret.txt",
        "A:\\DOCS\\..\\..",
        "A:\\.",
        "A:\\DOCS\\.\\a.txt",
        "A:\\DOCS/../../outside", // "/" is a separator here
        "A:\\a/b",
        "A:\\DOCS\\\\a.txt", // empty part
        "C:\\Windows",
        "A:DOCS",
        "/etc/passwd",
        "",
        "A:\\out_dir", // link to a folder outside
        "A:\\out_dir\\keep.txt",
        "A:\\out_dir\\new.txt",
        "A:\\out_file",     // link to a file outside
        "A:\\dangling_out", // link to nothing outside: writing would create it
        "A:\\DOCS\\up",     // relative link climbing out
        "A:\\DOCS\\up\\outside\\secret.txt",
        "A:\\loop",
    };
    // Every hostile path is tried both as a folder and as a file, so neither lookup may let it
    // through.
    for (const char* p : hostile) {
        EXPECT_EQ(a.folderPath(QString::fromUtf8(p)), std::nullopt) << p;
        EXPECT_FALSE(DriveAFiles::fileExists(a, QString::fromUtf8(p))) << p;
    }
    // A NUL inside a name makes pathParts refuse the whole path, not cut it short at the NUL.
    EXPECT_EQ(DriveA::pathParts(QStringLiteral("A:\\x") + QChar(0) + QStringLiteral("y")), std::nullopt);
    // A surrogate that no name read from the disk gives cannot be written as a name.
    EXPECT_FALSE(a.open(QStringLiteral("A:\\x") + QChar(0xD800)).has_value());
}

// Links of every kind, and a file whose name holds a backslash, must be left out of both lists.
TEST_F(DriveFixture, ListsFoldersAndFilesWithHiddenOnesButNoLinks) {
    const DriveA a = driveA();
    write(drive / "a\\b.txt", "x"); // cannot be named as an A:\ path
    write(drive / "Zeta", "z");
    write(drive / "alpha", "a");
    EXPECT_EQ(a.folderNames(QStringLiteral("A:\\")), QStringList({QStringLiteral("DOCS")}));
    // Sorted without regard to case: byte order would put "Zeta" before "alpha", but here it comes
    // last.
    EXPECT_EQ(a.fileNames(QStringLiteral("A:\\")),
              QStringList({QStringLiteral(".hidden"), QStringLiteral("alpha"), QStringLiteral("report.txt"),
                           QStringLiteral("Zeta")}));
    EXPECT_EQ(a.folderNames(QStringLiteral("A:\\DOCS")), QStringList({QStringLiteral("SUB")}));
    EXPECT_EQ(a.fileNames(QStringLiteral("A:\\DOCS\\")), QStringList({QStringLiteral("a.txt")}));
    // Listing through a link to a folder gives nothing, not the contents of outside/dir.
    EXPECT_TRUE(a.fileNames(QStringLiteral("A:\\out_dir")).isEmpty());
    EXPECT_TRUE(a.folderNames(QStringLiteral("A:\\..")).isEmpty());
}

// Only "." and ".." as whole names, separators and NUL are refused, so "a..b" and even the empty
// name count as plain.
TEST(DriveAName, PlainNamesOnly) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"DOCS", true},       {"", true},       {"a..b", true},  {".hidden", true},
        {"new folder", true}, {"..", false},    {".", false},    {"a\\b", false},
        {"a/b", false},       {"..\\x", false}, {"../x", false}, {"\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveA::isPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
    EXPECT_FALSE(DriveA::isPlainName(QStringLiteral("a") + QChar(0)));
}

// A file, a missing folder or an empty path never makes a drive ready, and a drive that is not
// ready resolves not even its root.
TEST_F(DriveFixture, NotReadyWhenMissingOrNotAFolder) {
    EXPECT_TRUE(driveA().isReady());
    EXPECT_TRUE(driveA().isReady(true));
    EXPECT_FALSE(DriveA(tmp.path() + QStringLiteral("/nothing")).isReady());
    EXPECT_FALSE(DriveA(drivePath + QStringLiteral("/report.txt")).isReady());
    EXPECT_FALSE(DriveA(QString()).isReady());
    EXPECT_EQ(DriveA(tmp.path() + QStringLiteral("/nothing")).folderPath(QStringLiteral("A:\\")),
              std::nullopt);
    EXPECT_FALSE(
        DriveAFiles::folderExists(DriveA(tmp.path() + QStringLiteral("/nothing")), QStringLiteral("A:\\")));
}

// With read and search but no write, only the plain check passes, so isReady(true) asks for more
// than r-x gives; with no rights at all both fail.
TEST_F(DriveFixture, NotReadyWhenUnreadable) {
    // root bypasses the permission bits, so the refusals expected below would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    fs::permissions(drive, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(driveA().isReady());
    EXPECT_FALSE(driveA().isReady(true));
    fs::permissions(drive, fs::perms::none);
    EXPECT_FALSE(driveA().isReady());
    // Restores full rights so the scratch folder can be removed after the test.
    fs::permissions(drive, fs::perms::owner_all);
}

// Every routine is aimed at a way out, through links, ".." and the climbing link; all must refuse
// and leave the outside folder unchanged.
TEST_F(DriveFixture, RoutinesLeaveEverythingOutsideAlone) {
    const DriveA a = driveA();
    const QStringList before = snapshot(outside);
    using namespace DriveAFiles;
    const QString r = QStringLiteral("A:\\report.txt");
    EXPECT_FALSE(copyFile(a, r, QStringLiteral("A:\\out_dir\\report.txt")));
    EXPECT_FALSE(copyFile(a, r, QStringLiteral("A:\\out_dir\\")));
    EXPECT_FALSE(copyFile(a, r, QStringLiteral("A:\\out_file")));
    EXPECT_FALSE(copyFile(a, r, QStringLiteral("A:\\dangling_out")));
    EXPECT_FALSE(copyFile(a, r, QStringLiteral("A:\\..\\outside\\x.txt")));
    EXPECT_FALSE(copyFile(a, r, QStringLiteral("A:\\DOCS\\up\\outside\\x.txt")));
    EXPECT_FALSE(
        copyFile(a, QStringLiteral("A:\\out_file"), QStringLiteral("A:\\leak.txt"))); // no reading out
    EXPECT_FALSE(deleteFile(a, QStringLiteral("A:\\out_file")));
    EXPECT_FALSE(deleteFile(a, QStringLiteral("A:\\out_dir\\keep.txt")));
    EXPECT_FALSE(deleteFolder(a, QStringLiteral("A:\\out_dir")));
    EXPECT_FALSE(deleteFolder(a, QStringLiteral("A:\\..")));
    EXPECT_FALSE(createFolder(a, QStringLiteral("A:\\out_dir\\new")));
    EXPECT_FALSE(createFolder(a, QStringLiteral("A:\\..\\new")));
    EXPECT_FALSE(folderExists(a, QStringLiteral("A:\\out_dir")));
    EXPECT_FALSE(fileExists(a, QStringLiteral("A:\\out_file")));
    EXPECT_EQ(snapshot(outside), before);
    // dangling_out names outside/new.txt; writing through it would have created that file.
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(drive / "leak.txt"));
    // A:\..\new would land in the scratch folder, beside floppy.
    EXPECT_FALSE(fs::exists(tmp.path().toStdString() + "/new"));
}

// Links inside the folder being deleted are removed as links; the folders and files they lead to
// stay.
TEST_F(DriveFixture, DeletingAFolderRemovesLinksButNeverTheirTargets) {
    const DriveA a = driveA();
    const QStringList before = snapshot(outside);
    fs::create_directory_symlink(outside / "dir", drive / "DOCS" / "SUB" / "to_out");
    fs::create_symlink(outside / "secret.txt", drive / "DOCS" / "to_secret");
    EXPECT_TRUE(DriveAFiles::deleteFolder(a, QStringLiteral("A:\\DOCS")));
    // symlink_status so that a leftover link named DOCS would still count as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(drive / "DOCS")));
    EXPECT_EQ(snapshot(outside), before);
    // The root itself is never removed.
    EXPECT_FALSE(DriveAFiles::deleteFolder(a, QStringLiteral("A:\\")));
    EXPECT_TRUE(fs::is_directory(drive));
}

// createFolder makes one level only and refuses a name already taken by a folder or a file.
TEST_F(DriveFixture, FolderRoutines) {
    const DriveA a = driveA();
    using namespace DriveAFiles;
    EXPECT_TRUE(folderExists(a, QStringLiteral("A:\\")));
    EXPECT_TRUE(folderExists(a, QStringLiteral("A:\\DOCS\\")));
    EXPECT_FALSE(folderExists(a, QStringLiteral("A:\\report.txt")));
    EXPECT_TRUE(createFolder(a, QStringLiteral("A:\\NEW")));
    EXPECT_TRUE(fs::is_directory(drive / "NEW"));
    EXPECT_FALSE(createFolder(a, QStringLiteral("A:\\NEW")));          // exists
    EXPECT_FALSE(createFolder(a, QStringLiteral("A:\\report.txt")));   // a file of that name
    EXPECT_FALSE(createFolder(a, QStringLiteral("A:\\NONE\\DEEPER"))); // one level only
    EXPECT_FALSE(createFolder(a, QStringLiteral("A:\\")));
    EXPECT_FALSE(deleteFolder(a, QStringLiteral("A:\\NONE")));
    EXPECT_FALSE(deleteFolder(a, QStringLiteral("A:\\report.txt")));
}

// Unix would let ro.txt be unlinked, since its folder is writable, so this passes only if
// deleteFolder heeds the file's own mode; the folder T must survive.
TEST_F(DriveFixture, DeleteFolderStopsAtAReadOnlyFile) {
    const DriveA a = driveA();
    fs::create_directories(drive / "T" / "A");
    fs::create_directories(drive / "T" / "B");
    write(drive / "T" / "A" / "1.txt", "1");
    write(drive / "T" / "B" / "ro.txt", "r");
    fs::permissions(drive / "T" / "B" / "ro.txt", fs::perms::owner_read);
    EXPECT_FALSE(DriveAFiles::deleteFolder(a, QStringLiteral("A:\\T")));
    EXPECT_TRUE(fs::exists(drive / "T" / "B" / "ro.txt"));
    EXPECT_TRUE(fs::exists(drive / "T"));
}

TEST_F(DriveFixture, FileRoutines) {
    const DriveA a = driveA();
    using namespace DriveAFiles;
    EXPECT_TRUE(fileExists(a, QStringLiteral("A:\\report.txt")));
    EXPECT_TRUE(fileExists(a, QStringLiteral("A:\\.hidden")));
    // A trailing backslash marks a folder, so the same name as a file path is refused.
    EXPECT_FALSE(fileExists(a, QStringLiteral("A:\\report.txt\\")));
    EXPECT_FALSE(fileExists(a, QStringLiteral("A:\\DOCS")));
    EXPECT_FALSE(fileExists(a, QStringLiteral("A:\\none.txt")));
    EXPECT_FALSE(fileExists(a, QStringLiteral("A:\\")));

    // Copy beside, copy into a folder keeping the name, overwrite.
    EXPECT_TRUE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\Copy of report.txt")));
    EXPECT_EQ(read(drive / "Copy of report.txt"), "report");
    EXPECT_TRUE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\DOCS\\")));
    EXPECT_EQ(read(drive / "DOCS" / "report.txt"), "report");
    EXPECT_TRUE(copyFile(a, QStringLiteral("A:\\DOCS\\a.txt"), QStringLiteral("A:\\Copy of report.txt")));
    EXPECT_EQ(read(drive / "Copy of report.txt"), "aaa");
    // Onto itself, from a folder, from nothing, into a missing folder, onto a folder.
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\report.txt")));
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\")));
    // in_file leads to report.txt, so this is a copy onto itself through a link, and onto a link
    // besides.
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\in_file")));
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\DOCS"), QStringLiteral("A:\\x")));
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\none"), QStringLiteral("A:\\x")));
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\NONE\\x")));
    // Without a trailing backslash, A:\DOCS names the folder itself as the file to replace, which
    // is refused.
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\DOCS")));
    EXPECT_EQ(read(drive / "report.txt"), "report");

    // A read-only destination is not replaced; a read-only file is not deleted.
    fs::permissions(drive / "DOCS" / "a.txt", fs::perms::owner_read);
    EXPECT_FALSE(copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\DOCS\\a.txt")));
    EXPECT_EQ(read(drive / "DOCS" / "a.txt"), "aaa");
    EXPECT_FALSE(deleteFile(a, QStringLiteral("A:\\DOCS\\a.txt")));
    EXPECT_TRUE(fs::exists(drive / "DOCS" / "a.txt"));

    EXPECT_TRUE(deleteFile(a, QStringLiteral("A:\\Copy of report.txt")));
    EXPECT_FALSE(fs::exists(drive / "Copy of report.txt"));
    EXPECT_FALSE(deleteFile(a, QStringLiteral("A:\\DOCS")));
    EXPECT_FALSE(deleteFile(a, QStringLiteral("A:\\none.txt")));
    // No temporary copies are left behind, not even by the copies that failed.
    QStringList names;
    // The iterator lists links as entries without following them, so every link made in SetUp
    // shows up below.
    for (const auto& e : fs::recursive_directory_iterator(drive))
        names << fromLocalPath(e.path().lexically_relative(drive));
    // A case-sensitive sort: ".hidden" first, then "DOCS" before "dangling_out", since upper case
    // sorts before lower.
    names.sort();
    EXPECT_EQ(names,
              QStringList({QStringLiteral(".hidden"), QStringLiteral("DOCS"), QStringLiteral("DOCS/SUB"),
                           QStringLiteral("DOCS/SUB/b.txt"), QStringLiteral("DOCS/a.txt"),
                           QStringLiteral("DOCS/report.txt"), QStringLiteral("DOCS/up"),
                           QStringLiteral("dangling_out"), QStringLiteral("in_dir"),
                           QStringLiteral("in_file"), QStringLiteral("loop"), QStringLiteral("out_dir"),
                           QStringLiteral("out_file"), QStringLiteral("report.txt")}));
}

// The source gets setuid, setgid and sticky on top of rwxr-x---; the copy must keep 0750 and lose
// the three special bits.
TEST_F(DriveFixture, ACopyKeepsPermissionsButNoSpecialBits) {
    const DriveA a = driveA();
    ::chmod((drive / "report.txt").c_str(), S_ISUID | S_ISGID | S_ISVTX | 0750);
    ASSERT_TRUE(DriveAFiles::copyFile(a, QStringLiteral("A:\\report.txt"), QStringLiteral("A:\\copy.txt")));
    struct stat st {};
    ASSERT_EQ(::stat((drive / "copy.txt").c_str(), &st), 0);
    // 07777 keeps the permission and special bits and drops the file-type bits, so any special bit
    // left over would show here.
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    EXPECT_EQ(read(drive / "copy.txt"), "report");
}

} // namespace
