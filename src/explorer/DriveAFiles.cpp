#include "explorer/DriveAFiles.h"

#include "explorer/LocalNames.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wh::DriveAFiles {

namespace {

constexpr const char* kRefused = "not a path on the drive, or the drive is not ready";
constexpr const char* kRoot = "the drive's root folder";
constexpr int kNoFollow = O_NOFOLLOW | O_CLOEXEC;

// Windows' read-only attribute: on this system, an item its owner may not write.
bool isReadOnly(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// Records why a routine failed, when the caller asked; always false.
bool fail(QString* reason, const QString& why) {
    if (reason)
        *reason = why;
    return false;
}
bool fail(QString* reason, const char* why) {
    return fail(reason, QString::fromLatin1(why));
}
// The last system call's error, after what it was about.
bool failErrno(QString* reason, const std::string& name = {}) {
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    return fail(reason, name.empty() ? why : fromLocalName(name) + QStringLiteral(": ") + why);
}

// An entry's status, never through a link; false (errno set) when it cannot be read.
bool statEntry(int folder, const std::string& name, struct stat& st) {
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The names in a folder (its handle kept open), read before anything in it is removed.
bool entryNames(int folder, std::vector<std::string>& names) {
    DIR* dir = ::fdopendir(::dup(folder));
    if (!dir)
        return false;
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (!(n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))))
            names.emplace_back(n);
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return error == 0;
}

// Removes everything inside an open folder; stops at the first item that cannot go. Each item is reached
// from the folder's handle, and links are removed as links and never followed.
bool removeContents(int folder, QString* reason) {
    std::vector<std::string> names;
    if (!entryNames(folder, names))
        return failErrno(reason);
    for (const std::string& name : names) {
        struct stat st {};
        if (!statEntry(folder, name, st))
            return failErrno(reason, name);
        if (S_ISDIR(st.st_mode)) {
            const UniqueFd sub(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | kNoFollow));
            if (!sub.valid())
                return failErrno(reason, name);
            if (!removeContents(sub.get(), reason))
                return false;
            if (::fstat(sub.get(), &st) != 0)
                return failErrno(reason, name);
            if (isReadOnly(st))
                return fail(reason, fromLocalName(name) + QStringLiteral(" is read-only"));
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
                return failErrno(reason, name);
            continue;
        }
        if (!S_ISLNK(st.st_mode) && isReadOnly(st))
            return fail(reason, fromLocalName(name) + QStringLiteral(" is read-only"));
        if (::unlinkat(folder, name.c_str(), 0) != 0)
            return failErrno(reason, name);
    }
    return true;
}

// Writes all of a buffer; false on an error.
bool writeAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Copies what `in` holds into `out`; false, errno set, on an error.
bool copyContents(int in, int out) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, buffer, n))
            return false;
    }
}

// A new file beside the destination, made by this call alone; its name is left in `name`.
UniqueFd createTemporary(int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".~wh" + QString::number(QRandomGenerator::global()->generate(), 36).toStdString() + ".tmp";
        UniqueFd fd(
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kNoFollow, S_IRUSR | S_IWUSR));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    return {};
}

} // namespace

bool createFolder(const DriveA& drive, const QString& path, QString* reason) {
    const auto entry = drive.open(path);
    if (!entry)
        return fail(reason, kRefused);
    if (entry->name.empty())
        return fail(reason, kRoot);
    // Fails when anything of that name exists, a link included, and never creates through one.
    if (::mkdirat(entry->folder.get(), entry->name.c_str(), 0777) != 0)
        return failErrno(reason);
    return true;
}

bool deleteFolder(const DriveA& drive, const QString& path, QString* reason) {
    const auto entry = drive.open(path);
    if (!entry)
        return fail(reason, kRefused);
    if (entry->name.empty())
        return fail(reason, kRoot);
    const UniqueFd folder(
        ::openat(entry->folder.get(), entry->name.c_str(), O_RDONLY | O_DIRECTORY | kNoFollow));
    if (!folder.valid())
        return errno == ENOTDIR || errno == ELOOP ? fail(reason, "not a folder") : failErrno(reason);
    if (!removeContents(folder.get(), reason))
        return false;
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0)
        return failErrno(reason);
    if (isReadOnly(st))
        return fail(reason, "the folder is read-only");
    // Removes an empty folder of that name in the folder reached above; a link put there meanwhile is no
    // folder and stays.
    if (::unlinkat(entry->folder.get(), entry->name.c_str(), AT_REMOVEDIR) != 0)
        return failErrno(reason);
    return true;
}

bool folderExists(const DriveA& drive, const QString& path) {
    return drive.openFolder(path).valid();
}

bool fileExists(const DriveA& drive, const QString& path) {
    const auto entry = drive.open(path);
    if (!entry || entry->name.empty() || entry->trailingBackslash)
        return false;
    // Opened for reading as the check asks; O_NONBLOCK keeps a pipe of that name from holding it up.
    const UniqueFd file(
        ::openat(entry->folder.get(), entry->name.c_str(), O_RDONLY | O_NONBLOCK | kNoFollow));
    struct stat st {};
    return file.valid() && ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode);
}

bool deleteFile(const DriveA& drive, const QString& path, QString* reason) {
    const auto entry = drive.open(path);
    if (!entry || entry->name.empty() || entry->trailingBackslash)
        return fail(reason, kRefused);
    struct stat st {};
    if (!statEntry(entry->folder.get(), entry->name, st))
        return failErrno(reason);
    if (!S_ISREG(st.st_mode))
        return fail(reason, "not a file");
    if (isReadOnly(st))
        return fail(reason, "read-only");
    // Should the name have turned into anything else since, unlinkat removes at most that entry itself.
    if (::unlinkat(entry->folder.get(), entry->name.c_str(), 0) != 0)
        return failErrno(reason);
    return true;
}

bool copyFile(const DriveA& drive, const QString& source, const QString& destination, QString* reason) {
    const auto from = drive.open(source);
    if (!from || from->name.empty() || from->trailingBackslash)
        return fail(reason, kRefused);
    const UniqueFd in(::openat(from->folder.get(), from->name.c_str(), O_RDONLY | O_NONBLOCK | kNoFollow));
    if (!in.valid())
        return errno == ELOOP ? fail(reason, "not a file") : failErrno(reason);
    struct stat inStat {};
    if (::fstat(in.get(), &inStat) != 0)
        return failErrno(reason);
    if (!S_ISREG(inStat.st_mode))
        return fail(reason, "not a file");

    QString destShown = destination;
    if (destShown.endsWith(QLatin1Char('\\')))
        destShown += fromLocalName(from->name);
    const auto to = drive.open(destShown);
    if (!to)
        return fail(reason, kRefused);
    if (to->name.empty())
        return fail(reason, kRoot);
    const int destFolder = to->folder.get();

    struct stat destStat {};
    if (statEntry(destFolder, to->name, destStat)) {
        // Windows refuses to overwrite a read-only file as well. A link there is no file, and is never
        // written through.
        if (!S_ISREG(destStat.st_mode))
            return fail(reason, "the destination is not a file");
        if (destStat.st_dev == inStat.st_dev && destStat.st_ino == inStat.st_ino)
            return fail(reason, "the same file");
        if (isReadOnly(destStat))
            return fail(reason, "the destination is read-only");
    } else if (errno != ENOENT) {
        return failErrno(reason);
    }

    // Written beside the destination and put in its place only when complete and on the disk.
    std::string temporary;
    UniqueFd out = createTemporary(destFolder, temporary);
    if (!out.valid())
        return failErrno(reason);
    // The source's permissions, as Windows keeps its attributes (read-only included), but never a
    // setuid, setgid or sticky bit.
    const bool written = copyContents(in.get(), out.get()) && ::fsync(out.get()) == 0 &&
                         ::fchmod(out.get(), inStat.st_mode & 0777) == 0 && ::close(out.release()) == 0 &&
                         ::renameat(destFolder, temporary.c_str(), destFolder, to->name.c_str()) == 0;
    if (!written) {
        const int error = errno;
        ::unlinkat(destFolder, temporary.c_str(), 0);
        errno = error;
        return failErrno(reason);
    }
    return true;
}

} // namespace wh::DriveAFiles
