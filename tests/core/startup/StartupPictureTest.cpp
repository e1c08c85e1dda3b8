/*
 * Tests the cached start-up picture: a header from pictureHeader that records the screen size and
 * every dependency, followed by width times height times 4 bytes of pixels. OpenPicture accepts
 * the file only while the size matches and the dependencies on disk still match what the header
 * recorded. The fixture builds a temporary folder with a settings file, a button list, a picture
 * and one list that does not exist, then writes a matching picture; each test changes the files or
 * the picture and asks whether it is still current. Further tests cover how writePicture handles
 * links and permissions, when pictureHeader refuses paths, and where pictureFile puts the file.
 */
#include "startup/StartupPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using wh::startup::Dependency;

namespace {

// Truncates first, so each call leaves exactly text in the file; the stream is a temporary that
// closes at the end of the statement, so the bytes are on disk before the next line reads them.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder with a settings file, a button list and a background picture, and a 4 x 3 picture made from them.
class StartupPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid in the folder name keeps separate runs apart, and remove_all clears a folder
        // left behind by an earlier run that stopped part way.
        dir = fs::temp_directory_path() / ("startup-picture-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(dir / "Wardenhouse.ini", "[Settings]\nCurrentlyRunning=False\nBackgroundType=1\n"
                                           "[TitleSettings]\nCaption=Library\nPassword=scrambled\n");
        writeFile(dir / "butticon.lst", " 0 \r\n");
        writeFile(dir / "back.bmp", "BM picture");
        // users.lst is listed but never created, so the header records it as missing and its later
        // appearance counts as a change.
        dependencies = {{Dependency::Kind::Settings, (dir / "Wardenhouse.ini").string()},
                        {Dependency::Kind::File, (dir / "butticon.lst").string()},
                        {Dependency::Kind::File, (dir / "users.lst").string()},
                        {Dependency::Kind::File, (dir / "back.bmp").string()}};
        file = dir / "lock-screen.picture";
        // 4 x 3 pixels at 4 bytes each gives 48 bytes after the header, the exact length a current
        // picture needs.
        writeFile(file, header() + std::string(4 * 3 * 4, '\x7f'));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string header(int width = 4, int height = 3) const {
        return wh::startup::pictureHeader(width, height, dependencies);
    }
    bool current(int width = 4, int height = 3) const {
        return wh::startup::OpenPicture(file.string(), width, height).isOpen();
    }

    fs::path dir;
    fs::path file;
    std::vector<Dependency> dependencies;
};

} // namespace

TEST_F(StartupPictureTest, AWholePictureOfUnchangedFilesIsCurrent) {
    EXPECT_TRUE(current());
    const std::string text = readFile(file);
    // rfind from position 0 works as a starts-with test: the first line names the format and its
    // number, the second line gives the size.
    EXPECT_EQ(text.rfind("Wardenhouse start-up picture 1\nsize 4 3\nsettings ", 0), 0u) << text;
    // A dependency that does not exist is still written into the header, on a line of its own
    // marked missing with its full path.
    EXPECT_NE(text.find("\nmissing " + (dir / "users.lst").string() + "\n"), std::string::npos);
    // Nothing of a secret reaches the file: the password line is not even part of what is compared.
    EXPECT_EQ(text.find("scrambled"), std::string::npos);
}

TEST_F(StartupPictureTest, TheLinesEveryStartRewritesChangeNothing) {
    // Only CurrentlyRunning (now indented and True) and Password differ from the fixture; the
    // picture staying current shows that neither line takes part in the comparison.
    writeFile(dir / "Wardenhouse.ini", "[Settings]\n  CurrentlyRunning=True\nBackgroundType=1\n"
                                       "[TitleSettings]\nCaption=Library\nPassword=another\n");
    EXPECT_TRUE(current());
}

TEST_F(StartupPictureTest, AnyChangeToWhatTheScreenWasReadFromMakesItStale) {
    // Each change is applied to a freshly rebuilt fixture, so one case cannot leave the next one
    // already stale.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a setting", [&] { writeFile(dir / "Wardenhouse.ini", "[TitleSettings]\nCaption=Town Hall\n"); }},
        {"the button list", [&] { writeFile(dir / "butticon.lst", " 1 \r\n\"&Web\"\r\n"); }},
        {"a user list that appears", [&] { writeFile(dir / "users.lst", " 0 \r\n"); }},
        {"a picture replaced by one of the same size",
         [&] {
             // The new picture has the same length as the old one and is moved into place by
             // rename, so the picture must turn stale even when the size stays the same.
             writeFile(dir / "new.bmp", "BM pictur2");
             fs::rename(dir / "new.bmp", dir / "back.bmp");
         }},
        {"a picture that is gone", [&] { fs::remove(dir / "back.bmp"); }},
    };
    for (const auto& [what, change] : changes) {
        // Calling SetUp again rebuilds the folder and rewrites a matching picture; the assert
        // confirms the starting point before each change.
        SetUp();
        ASSERT_TRUE(current()) << what;
        change();
        EXPECT_FALSE(current()) << what;
    }
}

TEST_F(StartupPictureTest, OnlyAWholePictureOfTheScreensSizeCounts) {
    // The same file checked against a 5 x 3 screen must fail, because the size is part of the
    // header.
    EXPECT_FALSE(current(5, 3)) << "another screen size";
    const std::string whole = readFile(file);
    // Each variant is written over the picture in turn: a length one byte off in either direction,
    // a header with no pixels, another format number and an empty file must all be refused.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"cut short", whole.substr(0, whole.size() - 1)},
        {"a byte too long", whole + "x"},
        {"no pixels at all", header()},
        {"another format", "Wardenhouse start-up picture 2" + whole.substr(whole.find('\n'))},
        {"empty", ""},
    };
    for (const auto& [what, text] : damaged) {
        writeFile(file, text);
        EXPECT_FALSE(current()) << what;
    }
    fs::remove(file);
    EXPECT_FALSE(current()) << "no file";
}

TEST_F(StartupPictureTest, APictureNamingAPipeOrADeviceIsReadWithoutWaiting) {
    // The file is the user's: a program run as the same account could write one that names anything.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A fifo and /dev/zero named as dependencies must not block the check; the header still
    // records the path, and the picture counts as current.
    for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
        dependencies = {{Dependency::Kind::Settings, path}, {Dependency::Kind::File, path}};
        writeFile(file, header() + std::string(4 * 3 * 4, '\x7f'));
        EXPECT_NE(readFile(file).find("settings  " + path + "\n"), std::string::npos) << path;
        EXPECT_TRUE(current()) << path;
    }
}

TEST_F(StartupPictureTest, WritingFollowsNoLink) {
    const std::string contents = header() + std::string(4 * 3 * 4, '\x01');
    // Turns the result into one string, either written or the reason writePicture gives, so a
    // failed assertion prints why.
    const auto write = [&](const fs::path& to) {
        std::string reason;
        const bool ok = wh::startup::writePicture(to.string(), contents.data(), contents.size(), &reason);
        return ok ? std::string("written") : reason;
    };
    // A new folder and file: private to the account.
    const fs::path fresh = dir / "cache" / "Wardenhouse" / "lock-screen.picture";
    // Neither cache folder exists yet, so writePicture has to create the whole chain.
    ASSERT_EQ(write(fresh), "written");
    EXPECT_EQ(readFile(fresh), contents);
    // Masks down to the permission bits and expects owner read and write only, that is 0600.
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A link in place of the file is replaced; the file it pointed to stays as it was.
    writeFile(dir / "victim", "keep me");
    fs::remove(file);
    // The picture's path becomes a symlink to victim; the write must replace the link with a
    // regular file instead of writing through it.
    fs::create_symlink(dir / "victim", file);
    ASSERT_EQ(write(file), "written");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(readFile(file), contents);
    EXPECT_EQ(readFile(dir / "victim"), "keep me");

    // A linked folder is not written into at all.
    fs::create_directories(dir / "elsewhere");
    fs::create_symlink(dir / "elsewhere", dir / "linked");
    // Any reason string passes here; what matters is that nothing lands in the folder the link
    // points to.
    EXPECT_NE(write(dir / "linked" / "lock-screen.picture"), "written");
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

TEST(StartupPicture, PathsThatCannotBeWrittenIntoTheHeaderGiveNone) {
    // A relative path, a path holding a newline that would add a line of its own to the header,
    // and an empty path each make the whole header empty.
    for (const std::string path : {"relative/butticon.lst", "/tmp/a\nsize 1 1", ""})
        EXPECT_EQ(wh::startup::pictureHeader(4, 3, {{Dependency::Kind::File, path}}), "") << path;
    // A zero width gives no header either, even with no dependencies.
    EXPECT_EQ(wh::startup::pictureHeader(0, 3, {}), "");
}

TEST(StartupPicture, KeptInTheUsersCache) {
    // Both variables are saved first and restored at the end, so later tests see the real
    // environment.
    const char* homeValue = std::getenv("HOME");
    const std::string home = homeValue ? homeValue : "";
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string savedCache = cache ? cache : "";
    setenv("HOME", "/home/kiosk", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/kiosk", 1);
    // An absolute XDG_CACHE_HOME takes precedence over HOME.
    EXPECT_EQ(wh::startup::pictureFile(), "/var/cache/kiosk/Wardenhouse/lock-screen.picture");
    setenv("XDG_CACHE_HOME", "relative", 1);
    // A relative XDG_CACHE_HOME is ignored, and the file falls back to HOME/.cache.
    EXPECT_EQ(wh::startup::pictureFile(), "/home/kiosk/.cache/Wardenhouse/lock-screen.picture");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    // With neither variable set there is no path at all, only an empty string.
    EXPECT_EQ(wh::startup::pictureFile(), "");
    // HOME is always set again, to an empty value if it was unset before; XDG_CACHE_HOME is
    // restored only if it had a value.
    setenv("HOME", home.c_str(), 1);
    if (cache)
        setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
}
