#include "explorer/DriveA.h"

#include "explorer/LocalNames.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(SYS_openat2)
#include <linux/openat2.h>
#endif

namespace fs = std::filesystem;

namespace wh {

std::filesystem::path toLocalPath(const QString& path) {
    const auto bytes = toLocalName(path);
    return fs::path(bytes ? *bytes : QFile::encodeName(path).toStdString());
}

QString fromLocalPath(const std::filesystem::path& path) {
    return fromLocalName(path.native());
}

namespace {

std::atomic<bool> g_stepwise{false};
std::atomic<bool> g_noOpenat2{false}; // the kernel said it has no openat2

// Opens parts[0..count) below the folder `base`, the last one with `flags` (it must be a folder), never
// through a link and never above `base`.
UniqueFd walk(int base, const std::vector<std::string>& parts, size_t count, int flags) {
    flags |= O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    if (count == 0)
        return UniqueFd(::openat(base, ".", flags));
#if defined(SYS_openat2)
    if (!g_stepwise.load() && !g_noOpenat2.load()) {
        std::string joined;
        for (size_t i = 0; i < count; ++i) {
            if (i)
                joined += '/';
            joined += parts[i];
        }
        open_how how{};
        how.flags = static_cast<__u64>(flags);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, base, joined.c_str(), &how, sizeof how);
        if (fd >= 0 || errno != ENOSYS)
            return UniqueFd(static_cast<int>(fd));
        g_noOpenat2 = true;
    }
#endif
    // One name at a time; O_NOFOLLOW refuses a link at each step and a single name can climb nowhere.
    UniqueFd cur;
    int at = base;
    for (size_t i = 0; i < count; ++i) {
        const int stepFlags = i + 1 == count ? flags : (O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        UniqueFd next(::openat(at, parts[i].c_str(), stepFlags));
        if (!next.valid())
            return {};
        // With O_PATH, O_NOFOLLOW would hand out the link itself: make sure it is a folder.
        struct stat st {};
        if (::fstat(next.get(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return {};
        }
        cur = std::move(next);
        at = cur.get();
    }
    return cur;
}

// The local names of a path below the root; no value when one cannot be written on the disk.
std::optional<std::vector<std::string>> localParts(const QString& shownPath) {
    const auto parts = DriveA::pathParts(shownPath);
    if (!parts)
        return std::nullopt;
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(parts->size()));
    for (const QString& part : *parts) {
        auto bytes = toLocalName(part);
        if (!bytes)
            return std::nullopt;
        out.push_back(std::move(*bytes));
    }
    return out;
}

} // namespace

void DriveA::setStepwiseWalk(bool stepwise) {
    g_stepwise = stepwise;
}

DriveA::DriveA(QString folder) : m_folder(std::move(folder)) {}

UniqueFd DriveA::openRoot() const {
    if (m_folder.isEmpty())
        return {};
    // The configured folder itself may lie behind links of the computer's own making: it is opened as
    // named. Only what lies below it is the disk's.
    UniqueFd root(::open(toLocalPath(m_folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid() || ::faccessat(root.get(), ".", R_OK | X_OK, 0) != 0)
        return {};
    return root;
}

bool DriveA::isReady(bool forWriting) const {
    const UniqueFd root = openRoot();
    return root.valid() && (!forWriting || ::faccessat(root.get(), ".", W_OK, 0) == 0);
}

bool DriveA::isPlainName(const QString& name) {
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<QStringList> DriveA::pathParts(const QString& shownPath) {
    if (shownPath.size() < 3 || shownPath.at(0).toUpper() != QLatin1Char('A') ||
        shownPath.at(1) != QLatin1Char(':') || shownPath.at(2) != QLatin1Char('\\'))
        return std::nullopt;
    if (shownPath.contains(QLatin1Char('/')) || shownPath.contains(QChar(0)))
        return std::nullopt;
    QString rest = shownPath.mid(3);
    if (rest.endsWith(QLatin1Char('\\')))
        rest.chop(1);
    const QStringList parts = rest.isEmpty() ? QStringList() : rest.split(QLatin1Char('\\'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
    return parts;
}

std::optional<DriveA::Entry> DriveA::open(const QString& shownPath) const {
    const auto parts = localParts(shownPath);
    if (!parts)
        return std::nullopt;
    UniqueFd root = openRoot();
    if (!root.valid())
        return std::nullopt;
    Entry entry;
    entry.trailingBackslash = shownPath.size() > 3 && shownPath.endsWith(QLatin1Char('\\'));
    if (parts->empty()) {
        entry.folder = std::move(root);
        return entry;
    }
    if (parts->size() == 1) {
        entry.folder = std::move(root);
    } else {
        entry.folder = walk(root.get(), *parts, parts->size() - 1, O_PATH);
        if (!entry.folder.valid())
            return std::nullopt;
    }
    entry.name = parts->back();
    return entry;
}

UniqueFd DriveA::openFolder(const QString& shownPath) const {
    const auto parts = localParts(shownPath);
    if (!parts)
        return {};
    const UniqueFd root = openRoot();
    if (!root.valid())
        return {};
    return walk(root.get(), *parts, parts->size(), O_RDONLY);
}

std::optional<QString> DriveA::folderPath(const QString& shownPath) const {
    const auto parts = pathParts(shownPath);
    if (!parts || !openFolder(shownPath).valid())
        return std::nullopt;
    return root() + parts->join(QLatin1Char('\\'));
}

namespace {
enum class Kind { Folder, File, Other };

// The order of every listing: without regard to letter case, and by case only between equal names.
bool nameLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// An entry's kind as the folder reading gave it, looked up (never through a link) only where it did not.
Kind kindOf(int folder, const dirent* e) {
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Kind::Other;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    return type == DT_DIR ? Kind::Folder : type == DT_REG ? Kind::File : Kind::Other;
}

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Reads a folder (its handle taken over), calling `take(name, kind)` for each entry but "." and ".." until
// it answers false.
template <typename Take> void readFolder(UniqueFd folder, Take take) {
    if (!folder.valid())
        return;
    DIR* dir = ::fdopendir(folder.get());
    if (!dir)
        return;
    folder.release();
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (isDotEntry(e->d_name))
            continue;
        if (!take(e->d_name, kindOf(fd, e), fd))
            break;
    }
    ::closedir(dir);
}

// A name the listings show: one that can be addressed as an "A:\…" path.
std::optional<QString> listedName(const char* bytes) {
    QString name = fromLocalName(bytes);
    if (name.contains(QLatin1Char('\\')))
        return std::nullopt;
    return name;
}

QStringList listNames(const DriveA& drive, const QString& shownFolder, Kind what) {
    QStringList names;
    readFolder(drive.openFolder(shownFolder), [&](const char* bytes, Kind kind, int) {
        if (kind == what)
            if (auto name = listedName(bytes))
                names << *name;
        return true;
    });
    std::sort(names.begin(), names.end(), nameLess);
    return names;
}
} // namespace

QList<DriveA::Subfolder> DriveA::subfolders(const QString& shownFolder) const {
    QList<Subfolder> out;
    readFolder(openFolder(shownFolder), [&](const char* bytes, Kind kind, int folder) {
        if (kind != Kind::Folder)
            return true;
        auto name = listedName(bytes);
        if (!name)
            return true;
        Subfolder sub{*name};
        readFolder(UniqueFd(::openat(folder, bytes, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
                   [&](const char* inner, Kind innerKind, int) {
                       sub.hasFolders = innerKind == Kind::Folder && listedName(inner).has_value();
                       return !sub.hasFolders;
                   });
        out << sub;
        return true;
    });
    std::sort(out.begin(), out.end(),
              [](const Subfolder& a, const Subfolder& b) { return nameLess(a.name, b.name); });
    return out;
}

QStringList DriveA::folderNames(const QString& shownFolder) const {
    return listNames(*this, shownFolder, Kind::Folder);
}

QStringList DriveA::fileNames(const QString& shownFolder) const {
    return listNames(*this, shownFolder, Kind::File);
}

} // namespace wh
