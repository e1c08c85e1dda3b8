#include "explorer/DriveA.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace wh {

std::filesystem::path toLocalPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromLocalPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

namespace {
// True when path is base itself or lies below it (both free of "." and ".." parts).
bool isInside(const fs::path& path, const fs::path& base) {
    auto b = base.begin();
    auto p = path.begin();
    for (; b != base.end(); ++b, ++p) {
        if (b->empty() && std::next(b) == base.end())
            break; // a trailing separator of base
        if (p == path.end() || *p != *b)
            return false;
    }
    for (; p != path.end(); ++p)
        if (*p == "..")
            return false;
    return true;
}
} // namespace

DriveA::DriveA(QString folder) : m_folder(std::move(folder)) {}

std::optional<fs::path> DriveA::canonicalRoot() const {
    if (m_folder.isEmpty())
        return std::nullopt;
    std::error_code ec;
    fs::path root = fs::canonical(toLocalPath(m_folder), ec);
    if (ec)
        return std::nullopt;
    return root;
}

bool DriveA::isReady(bool forWriting) const {
    const auto root = canonicalRoot();
    if (!root)
        return false;
    std::error_code ec;
    if (!fs::is_directory(*root, ec))
        return false;
    const int mode = R_OK | X_OK | (forWriting ? W_OK : 0);
    return ::access(root->c_str(), mode) == 0;
}

bool DriveA::isPlainName(const QString& name) {
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<fs::path> DriveA::resolve(const QString& shownPath) const {
    if (shownPath.size() < 3 || shownPath.at(0).toUpper() != QLatin1Char('A') ||
        shownPath.at(1) != QLatin1Char(':') || shownPath.at(2) != QLatin1Char('\\'))
        return std::nullopt;
    if (shownPath.contains(QLatin1Char('/')) || shownPath.contains(QChar(0)))
        return std::nullopt;
    if (!isReady())
        return std::nullopt;
    const auto root = canonicalRoot();
    if (!root)
        return std::nullopt;

    QString rest = shownPath.mid(3);
    if (rest.endsWith(QLatin1Char('\\')))
        rest.chop(1);
    const QStringList parts = rest.isEmpty() ? QStringList() : rest.split(QLatin1Char('\\'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;

    fs::path cur = *root;
    bool missing = false; // once a part does not exist, nothing below it can be a link
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const fs::path next = cur / toLocalPath(parts.at(i));
        if (missing) {
            cur = next;
            continue;
        }
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(next, ec);
        if (st.type() == fs::file_type::not_found) {
            missing = true;
            cur = next;
            continue;
        }
        if (ec)
            return std::nullopt;
        if (fs::is_symlink(st)) {
            // A link must lead somewhere inside the drive; one that leads nowhere is refused too, since
            // writing through it would create its target wherever that is.
            const fs::path target = fs::canonical(next, ec);
            if (ec || !isInside(target, *root))
                return std::nullopt;
            cur = (i + 1 == parts.size()) ? next : target;
        } else {
            cur = next;
        }
    }
    return cur;
}

std::optional<QString> DriveA::shownPath(const fs::path& local) const {
    const auto root = canonicalRoot();
    if (!root)
        return std::nullopt;
    const fs::path normal = local.lexically_normal();
    if (!isInside(normal, *root))
        return std::nullopt;
    QStringList parts;
    auto p = normal.begin();
    for (auto b = root->begin(); b != root->end(); ++b)
        ++p;
    for (; p != normal.end(); ++p)
        if (!p->empty())
            parts << fromLocalPath(*p);
    return DriveA::root() + parts.join(QLatin1Char('\\'));
}

namespace {
enum class Listing { Folders, Files };

// The order of every listing: without regard to letter case, and by case only between equal names.
bool nameLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// A folder entry as the listings take it: a real folder (a link never is one) whose name can be addressed.
bool isListedFolder(const fs::directory_entry& entry, std::error_code& ec) {
    if (fromLocalPath(entry.path().filename()).contains(QLatin1Char('\\')))
        return false;
    // The entry's type as the folder reading gave it: no look-up of its own for each entry.
    const bool link = entry.is_symlink(ec);
    return !ec && !link && entry.is_directory(ec) && !ec;
}

QStringList listNames(const DriveA& drive, const QString& shownFolder, Listing what) {
    QStringList names;
    const auto folder = drive.resolve(shownFolder);
    if (!folder)
        return names;
    std::error_code ec;
    fs::directory_iterator it(*folder, ec);
    if (ec)
        return names;
    const QString prefix =
        shownFolder.endsWith(QLatin1Char('\\')) ? shownFolder : shownFolder + QLatin1Char('\\');
    for (const fs::directory_entry& entry : it) {
        const QString name = fromLocalPath(entry.path().filename());
        if (name.contains(QLatin1Char('\\')))
            continue;
        const bool link = entry.is_symlink(ec);
        if (ec)
            continue;
        // A link is never a folder, and a file only when it leads to a file inside the drive.
        const bool listed = what == Listing::Folders ? !link && entry.is_directory(ec)
                            : link ? drive.resolve(prefix + name) && fs::is_regular_file(entry.path(), ec)
                                   : entry.is_regular_file(ec);
        if (listed)
            names << name;
    }
    std::sort(names.begin(), names.end(), nameLess);
    return names;
}
} // namespace

QList<DriveA::Subfolder> DriveA::subfolders(const QString& shownFolder) const {
    QList<Subfolder> out;
    const auto folder = resolve(shownFolder);
    if (!folder)
        return out;
    std::error_code ec;
    fs::directory_iterator it(*folder, ec);
    if (ec)
        return out;
    // Stepped with error codes: a folder that goes away while it is read ends its listing, nothing more.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!isListedFolder(*it, entryError))
            continue;
        Subfolder sub{fromLocalPath(it->path().filename())};
        // The subfolder lies inside the drive (it is no link), so it is read as it is.
        std::error_code innerError;
        for (fs::directory_iterator inner(it->path(), innerError);
             !innerError && inner != fs::directory_iterator(); inner.increment(innerError))
            if (isListedFolder(*inner, entryError)) {
                sub.hasFolders = true;
                break;
            }
        out << sub;
    }
    std::sort(out.begin(), out.end(),
              [](const Subfolder& a, const Subfolder& b) { return nameLess(a.name, b.name); });
    return out;
}

QStringList DriveA::folderNames(const QString& shownFolder) const {
    return listNames(*this, shownFolder, Listing::Folders);
}

QStringList DriveA::fileNames(const QString& shownFolder) const {
    return listNames(*this, shownFolder, Listing::Files);
}

bool DriveA::isRoot(const fs::path& local) const {
    const auto root = canonicalRoot();
    if (!root)
        return false;
    fs::path normal = local.lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal == *root;
}

} // namespace wh
