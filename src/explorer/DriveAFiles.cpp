#include "explorer/DriveAFiles.h"

#include <QFile>
#include <QSaveFile>

#include <system_error>

namespace fs = std::filesystem;

namespace wh::DriveAFiles {

namespace {

// Windows' read-only attribute: on this system, an item its owner may not write.
bool IsReadOnly(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec)
        return true;
    return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Removes everything inside a folder, then the folder; stops at the first item that cannot go. Links are
// removed as links and never followed.
bool removeTree(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return false;
    for (const fs::directory_entry& entry : it) {
        const fs::file_status st = entry.symlink_status(ec);
        if (ec)
            return false;
        if (fs::is_directory(st)) {
            if (!removeTree(entry.path()))
                return false;
            continue;
        }
        if (!fs::is_symlink(st) && IsReadOnly(entry.path()))
            return false;
        if (!fs::remove(entry.path(), ec) || ec)
            return false;
    }
    if (ec)
        return false;
    if (IsReadOnly(folder))
        return false;
    return fs::remove(folder, ec) && !ec;
}

} // namespace

bool createFolder(const DriveA& drive, const QString& path) {
    const auto local = drive.resolve(path);
    if (!local || drive.isRoot(*local))
        return false;
    std::error_code ec;
    if (fs::symlink_status(*local, ec).type() != fs::file_type::not_found)
        return false;
    return fs::create_directory(*local, ec) && !ec;
}

bool deleteFolder(const DriveA& drive, const QString& path) {
    const auto local = drive.resolve(path);
    if (!local || drive.isRoot(*local))
        return false;
    fs::path target = *local;
    if (!target.has_filename())
        target = target.parent_path();
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (ec)
        return false;
    if (fs::is_symlink(st)) {
        // A link to a folder inside the drive: the link goes, its folder stays.
        if (!fs::is_directory(fs::status(target, ec)) || ec)
            return false;
        return fs::remove(target, ec) && !ec;
    }
    if (!fs::is_directory(st))
        return false;
    return removeTree(target);
}

bool folderExists(const DriveA& drive, const QString& path) {
    const auto local = drive.resolve(path);
    if (!local)
        return false;
    std::error_code ec;
    return fs::is_directory(*local, ec) && !ec;
}

bool fileExists(const DriveA& drive, const QString& path) {
    const auto local = drive.resolve(path);
    if (!local || !local->has_filename())
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(*local, ec) || ec)
        return false;
    QFile file(fromLocalPath(*local));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

bool deleteFile(const DriveA& drive, const QString& path) {
    const auto local = drive.resolve(path);
    if (!local || !local->has_filename())
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(*local, ec) || ec)
        return false;
    if (IsReadOnly(*local))
        return false;
    return fs::remove(*local, ec) && !ec;
}

bool copyFile(const DriveA& drive, const QString& source, const QString& destination) {
    const auto from = drive.resolve(source);
    if (!from || !from->has_filename())
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(*from, ec) || ec)
        return false;

    QString destShown = destination;
    if (destShown.endsWith(QLatin1Char('\\')))
        destShown += fromLocalPath(from->filename());
    const auto to = drive.resolve(destShown);
    if (!to || !to->has_filename() || drive.isRoot(*to))
        return false;

    const fs::file_status destStatus = fs::status(*to, ec);
    if (fs::exists(destStatus)) {
        // Windows refuses to overwrite a read-only file as well.
        if (!fs::is_regular_file(destStatus) || fs::equivalent(*from, *to, ec) || ec || IsReadOnly(*to))
            return false;
    }
    // When the destination is a link inside the drive, the file it names is replaced, as a copy through
    // the link would.
    fs::path finalPath = *to;
    std::error_code ec2;
    if (fs::is_symlink(fs::symlink_status(*to, ec2))) {
        finalPath = fs::canonical(*to, ec2);
        if (ec2)
            return false;
    }
    if (!fs::is_directory(finalPath.parent_path(), ec2))
        return false;

    QFile in(fromLocalPath(*from));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Written beside the destination and put in its place only when complete and on the disk.
    QSaveFile out(fromLocalPath(finalPath));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit())
        return false;
    // Keep the source's permissions as Windows keeps its attributes, read-only included.
    fs::permissions(finalPath, fs::status(*from, ec2).permissions(), ec2);
    return true;
}

} // namespace wh::DriveAFiles
