#include "startup/StartupPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace wh::startup {

namespace {

constexpr const char* kMagic = "Wardenhouse start-up picture 1";
constexpr const char* kPixels = "pixels";
// A header longer than this is no header of ours.
constexpr size_t kHeaderLimit = 64 * 1024;
// Rows sent to the server at a time.
constexpr int kBand = 32;

// The lines of the settings file that change without changing the screen: the mark of a running shell, which
// every start and every proper end rewrite, and the administrator password, which no picture depends on.
bool changingLine(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    for (const char* key : {"CurrentlyRunning=", "Password="}) {
        if (line.compare(start, std::strlen(key), key) == 0)
            return true;
    }
    return false;
}

// A settings file larger than this is not one.
constexpr off_t kSettingsLimit = 1024 * 1024;

// Reads a regular file of a sane size. The paths come from a file in the user's cache, which a program run
// as the same account could write: a pipe, a device or an endless file must not hold up the cover.
bool readWhole(const std::string& path, std::string& out) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kSettingsLimit) {
        close(fd);
        return false;
    }
    char buffer[8192];
    ssize_t n = 0;
    while (out.size() <= static_cast<size_t>(kSettingsLimit) &&
           ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))) {
        if (n > 0)
            out.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return n == 0 && out.size() <= static_cast<size_t>(kSettingsLimit);
}

// FNV-1a over the settings file's lines, less the changing ones; "" when it cannot be read.
std::string settingsHash(const std::string& path) {
    std::string text;
    if (!readWhole(path, text))
        return {};
    std::uint64_t hash = 14695981039346656037ULL;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(from, end - from);
        if (!changingLine(line)) {
            for (const unsigned char c : line) {
                hash ^= c;
                hash *= 1099511628211ULL;
            }
        }
        from = end;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// The header at the start of the file (up to and including the "pixels" line), and where the pixels begin.
bool readHeader(int fd, std::string& header) {
    header.clear();
    char buffer[4096];
    const std::string end = std::string("\n") + kPixels + "\n";
    while (header.size() < kHeaderLimit) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(header.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        header.append(buffer, static_cast<size_t>(n));
        if (const size_t at = header.find(end); at != std::string::npos) {
            header.resize(at + end.size());
            return true;
        }
    }
    return false;
}

std::vector<std::string> headerLines(const std::string& header) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < header.size()) {
        const size_t end = header.find('\n', from);
        if (end == std::string::npos)
            break;
        lines.push_back(header.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The path a dependency line names: what follows the kind's fields.
bool lineDependency(const std::string& line, Dependency& dependency) {
    int fields = 0;
    size_t at = 0;
    if (line.rfind("stat ", 0) == 0) {
        fields = 4;
        dependency.kind = Dependency::Kind::File;
    } else if (line.rfind("missing ", 0) == 0) {
        dependency.kind = Dependency::Kind::File;
    } else if (line.rfind("settings ", 0) == 0) {
        fields = 1;
        dependency.kind = Dependency::Kind::Settings;
    } else {
        return false;
    }
    at = line.find(' ') + 1;
    for (int i = 0; i < fields; ++i) {
        at = line.find(' ', at);
        if (at == std::string::npos)
            return false;
        ++at;
    }
    dependency.path = line.substr(at);
    return !dependency.path.empty() && dependency.path.front() == '/';
}

int g_errors = 0;
int countError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

} // namespace

std::string pictureFile() {
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return {};
    return base + "/Wardenhouse/lock-screen.picture";
}

std::string dependencyLine(const Dependency& dependency) {
    if (dependency.kind == Dependency::Kind::Settings)
        return "settings " + settingsHash(dependency.path) + " " + dependency.path;
    struct stat st {};
    if (stat(dependency.path.c_str(), &st) != 0)
        return "missing " + dependency.path;
    return "stat " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
           std::to_string(st.st_mtim.tv_sec) + " " + std::to_string(st.st_mtim.tv_nsec) + " " +
           dependency.path;
}

std::string pictureHeader(int width, int height, const std::vector<Dependency>& dependencies) {
    if (width <= 0 || height <= 0)
        return {};
    std::string header =
        std::string(kMagic) + "\nsize " + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (const Dependency& dependency : dependencies) {
        if (dependency.path.empty() || dependency.path.front() != '/' ||
            dependency.path.find('\n') != std::string::npos)
            return {};
        header += dependencyLine(dependency) + "\n";
    }
    return header + kPixels + "\n";
}

OpenPicture::OpenPicture(const std::string& file, int width, int height) {
    if (file.empty() || width <= 0 || height <= 0)
        return;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    std::string header;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readHeader(fd, header);
    const std::vector<std::string> lines = ok ? headerLines(header) : std::vector<std::string>{};
    ok = lines.size() >= 3 && lines.front() == kMagic && lines.back() == kPixels &&
         lines[1] == "size " + std::to_string(width) + " " + std::to_string(height);
    for (size_t i = 2; ok && i + 1 < lines.size(); ++i) {
        Dependency dependency;
        ok = lineDependency(lines[i], dependency) && dependencyLine(dependency) == lines[i];
    }
    const auto size = static_cast<off_t>(header.size()) + static_cast<off_t>(width) * height * 4;
    if (!ok || st.st_size != size) {
        close(fd);
        return;
    }
    m_fd = fd;
    m_pixelsAt = static_cast<long long>(header.size());
}

OpenPicture::~OpenPicture() {
    if (m_fd >= 0)
        close(m_fd);
}

bool writePicture(const std::string& file, const char* contents, size_t size, std::string* reason) {
    const auto fail = [reason](const std::string& what) {
        if (reason)
            *reason = what + ": " + std::strerror(errno);
        return false;
    };
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == file.size()) {
        errno = EINVAL;
        return fail("not a file in a folder");
    }
    const std::string folder = file.substr(0, slash);
    const std::string name = file.substr(slash + 1);
    // The cache folder and its "Wardenhouse" folder are made when missing; a link in their place is refused.
    if (const size_t up = folder.rfind('/'); up != std::string::npos && up > 0)
        mkdir(folder.substr(0, up).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return fail("cannot open the folder " + folder);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = "." + name + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
        fd = openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const bool ok = fail("cannot create a file in " + folder);
        close(dir);
        return ok;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, contents + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == size;
    if (!ok)
        fail("cannot write " + temporary);
    if (close(fd) != 0 && ok)
        ok = fail("cannot write " + temporary);
    // The rename replaces whatever stands under the name, a link included, never what a link points to.
    if (ok && renameat(dir, temporary.c_str(), dir, name.c_str()) != 0)
        ok = fail("cannot rename onto " + file);
    if (!ok)
        unlinkat(dir, temporary.c_str(), 0);
    close(dir);
    return ok;
}

bool showPicture(::_XDisplay* display, unsigned long window, int width, int height, const std::string& file) {
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    // The pixels are 8 bits of red, green and blue each: a visual of any other make would show wrong colours.
    if (visual->c_class != TrueColor || depth < 24 || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return false;
    const OpenPicture picture(file, width, height);
    if (!picture.isOpen())
        return false;
    const int fd = picture.descriptor();
    auto at = static_cast<off_t>(picture.pixelsAt());
    // An error of the server (no memory for the pixmap) is counted here, not left to the default handler,
    // which would end the program.
    g_errors = 0;
    XSync(display, False);
    const auto previous = XSetErrorHandler(countError);
    const Pixmap pixmap = XCreatePixmap(display, window, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), static_cast<unsigned>(depth));
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    const size_t row = static_cast<size_t>(width) * 4;
    const auto band = std::make_unique<char[]>(row * kBand);
    bool ok = true;
    for (int y = 0; ok && y < height; y += kBand) {
        const int rows = std::min(kBand, height - y);
        const size_t want = row * static_cast<size_t>(rows);
        size_t got = 0;
        while (got < want) {
            const ssize_t n = pread(fd, band.get() + got, want - got, at + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        ok = got == want;
        if (!ok)
            break;
        XImage image{};
        image.width = width;
        image.height = rows;
        image.format = ZPixmap;
        image.data = band.get();
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        image.depth = depth;
        image.bytes_per_line = static_cast<int>(row);
        image.bits_per_pixel = 32;
        image.red_mask = visual->red_mask;
        image.green_mask = visual->green_mask;
        image.blue_mask = visual->blue_mask;
        ok = XInitImage(&image) != 0;
        if (ok)
            XPutImage(display, pixmap, gc, &image, 0, 0, 0, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(rows));
        at += static_cast<off_t>(want);
    }
    if (ok) {
        XSetWindowBackgroundPixmap(display, window, pixmap);
        XClearWindow(display, window);
    }
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_errors > 0) {
        XSetWindowBackground(display, window, BlackPixel(display, screen));
        XClearWindow(display, window);
        return false;
    }
    return ok;
}

} // namespace wh::startup
