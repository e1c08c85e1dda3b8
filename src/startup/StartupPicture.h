#pragma once
// The start-up picture: what the lock screen looked like when it was last built, kept in the user's cache so
// that the covers put up before the toolkit has started (the guard's, the shell's own) show the lock screen
// at once instead of a black screen. The clock is left out of it.
//
// The file holds a text header, then the pixels:
//   Wardenhouse start-up picture 1
//   size WIDTH HEIGHT
//   one line per file the lock screen's look was read from, with that file's state then:
//     stat INODE SIZE SECONDS NANOSECONDS PATH   (a file kept as it is)
//     missing PATH                               (a file that was not there)
//     settings HASH PATH                         (the settings file, read without its changing lines)
//   pixels
//   WIDTH x HEIGHT pixels of 4 bytes (blue, green, red, unused), row after row from the top.
// The picture is shown only when the screen has its size and every one of those files is as the line says.

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay; // NOLINT(bugprone-reserved-identifier)

namespace wh::startup {

struct Dependency {
    enum class Kind {
        File,     // compared by its inode, size and modification time
        Settings, // the settings file: compared by its contents, less the lines that change on every start
    };
    Kind kind = Kind::File;
    std::string path; // absolute
};

// Where the picture is kept: $XDG_CACHE_HOME/Wardenhouse/lock-screen.picture, else the same below
// $HOME/.cache; "" when neither is known.
std::string pictureFile();

// The header of a picture of a WIDTH x HEIGHT screen read from these files, as they are now. "" when a path
// cannot be written into the header (not absolute, or holding a line break).
std::string pictureHeader(int width, int height, const std::vector<Dependency>& dependencies);

// A picture file opened for showing: a whole picture of WIDTH x HEIGHT whose files are all as they were
// when it was made; not open otherwise. The descriptor is closed with the object.
class OpenPicture {
  public:
    OpenPicture(const std::string& file, int width, int height);
    ~OpenPicture();
    OpenPicture(const OpenPicture&) = delete;
    OpenPicture& operator=(const OpenPicture&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // Where the pixels start in the file.
    long long pixelsAt() const { return m_pixelsAt; }

  private:
    int m_fd = -1;
    long long m_pixelsAt = 0;
};

// Sets the picture as the window's background (and shows it, when the window is mapped) when the file is a
// whole picture of WIDTH x HEIGHT, every file it was read from is as it was, and the display's default
// visual takes its pixels; false otherwise (the window keeps its background). The pixels go to the server a
// band at a time, so the caller's memory never holds the whole picture. Callers put the picture up after
// their cover holds the grabs: the file is the user's, and reading it must not delay the lock.
bool showPicture(::_XDisplay* display, unsigned long window, int width, int height, const std::string& file);

// Replaces the picture file with CONTENTS (header and pixels), mode 0600, through a temporary file renamed
// over it. Neither a link in place of the file nor a linked folder is followed: the folder is the user's,
// and a program run as the same account could plant one to have the shell overwrite another file. False
// with a reason when the file was not replaced.
bool writePicture(const std::string& file, const char* contents, size_t size, std::string* reason);

// One line of the header for a file, as it is now (without the line break).
std::string dependencyLine(const Dependency& dependency);

} // namespace wh::startup
