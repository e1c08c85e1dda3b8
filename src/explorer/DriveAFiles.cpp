#include "explorer/DriveAFiles.h"

#include <QFile>
#include <QSaveFile>

#include <system_error>

namespace fs = std::filesystem;

namespace wh::DriveAFiles {

namespace {

constexpr const char* kRefused = "not a path on the drive, or the drive is not ready";
constexpr const char* kRoot = "the drive's root folder";

// Windows' read-only attribute: on this system, an item its owner may not write.
bool IsReadOnly(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec)
        return true;
    return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Records why a routine failed, when the caller asked; always false.
bool fail(QString* reason, const QString& why) {
    if (reason)
        *reason = why;
    return false;
}
bool fail(QString* reason, const std::error_code& ec) {
    return fail(reason, QString::fromStdString(ec.message()));
}
bool fail(QString* reason, const char* why) {
    return fail(reason, QString::fromLatin1(why));
}

// A file-system call's answer: true when it did its work without an error; otherwise false and the reason
// (the error, or what it found in place of its work: a folder already there, an item already gone).
bool succeeded(bool done, const std::error_code& ec, QString* reason, const char* notDone) {
    if (ec)
        return fail(reason, ec);
    return done || fail(reason, notDone);
}
bool removed(bool done, const std::error_code& ec, QString* reason) {
    return succeeded(done, ec, reason, "it no longer exists");
}

// Removes everything inside a folder, then the folder; stops at the first item that cannot go. Links are
// removed as links and never followed.
bool removeTree(const fs::path& folder, QString* reason) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return fail(reason,
                    fromLocalPath(folder) + QStringLiteral(": ") + QString::fromStdString(ec.message()));
    for (const fs::directory_entry& entry : it) {
        const QString name = fromLocalPath(entry.path());
        const fs::file_status st = entry.symlink_status(ec);
        if (ec)
            return fail(reason, name + QStringLiteral(": ") + QString::fromStdString(ec.message()));
        if (fs::is_directory(st)) {
            if (!removeTree(entry.path(), reason))
                return false;
            continue;
        }
        if (!fs::is_symlink(st) && IsReadOnly(entry.path()))
            return fail(reason, name + QStringLiteral(" is read-only"));
        if (!removed(fs::remove(entry.path(), ec), ec, reason)) {
            if (reason)
                reason->prepend(name + QStringLiteral(": "));
            return false;
        }
    }
    if (ec)
        return fail(reason,
                    fromLocalPath(folder) + QStringLiteral(": ") + QString::fromStdString(ec.message()));
    if (IsReadOnly(folder))
        return fail(reason, fromLocalPath(folder) + QStringLiteral(" is read-only"));
    return removed(fs::remove(folder, ec), ec, reason);
}

} // namespace

bool createFolder(const DriveA& drive, const QString& path, QString* reason) {
    const auto local = drive.resolve(path);
    if (!local)
        return fail(reason, kRefused);
    if (drive.isRoot(*local))
        return fail(reason, kRoot);
    std::error_code ec;
    if (fs::symlink_status(*local, ec).type() != fs::file_type::not_found)
        return fail(reason, ec ? QString::fromStdString(ec.message()) : QStringLiteral("it already exists"));
    return succeeded(fs::create_directory(*local, ec), ec, reason, "it already exists");
}

bool deleteFolder(const DriveA& drive, const QString& path, QString* reason) {
    const auto local = drive.resolve(path);
    if (!local)
        return fail(reason, kRefused);
    if (drive.isRoot(*local))
        return fail(reason, kRoot);
    fs::path target = *local;
    if (!target.has_filename())
        target = target.parent_path();
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (ec)
        return fail(reason, ec);
    if (fs::is_symlink(st)) {
        // A link to a folder inside the drive: the link goes, its folder stays.
        if (!fs::is_directory(fs::status(target, ec)) || ec)
            return fail(reason, ec ? QString::fromStdString(ec.message()) : QStringLiteral("not a folder"));
        return removed(fs::remove(target, ec), ec, reason);
    }
    if (!fs::is_directory(st))
        return fail(reason, "not a folder");
    return removeTree(target, reason);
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

bool deleteFile(const DriveA& drive, const QString& path, QString* reason) {
    const auto local = drive.resolve(path);
    if (!local || !local->has_filename())
        return fail(reason, kRefused);
    std::error_code ec;
    if (!fs::is_regular_file(*local, ec) || ec)
        return fail(reason, ec ? QString::fromStdString(ec.message()) : QStringLiteral("not a file"));
    if (IsReadOnly(*local))
        return fail(reason, "read-only");
    return removed(fs::remove(*local, ec), ec, reason);
}

bool copyFile(const DriveA& drive, const QString& source, const QString& destination, QString* reason) {
    const auto from = drive.resolve(source);
    if (!from || !from->has_filename())
        return fail(reason, kRefused);
    std::error_code ec;
    if (!fs::is_regular_file(*from, ec) || ec)
        return fail(reason, ec ? QString::fromStdString(ec.message()) : QStringLiteral("not a file"));

    QString destShown = destination;
    if (destShown.endsWith(QLatin1Char('\\')))
        destShown += fromLocalPath(from->filename());
    const auto to = drive.resolve(destShown);
    if (!to || !to->has_filename())
        return fail(reason, kRefused);
    if (drive.isRoot(*to))
        return fail(reason, kRoot);

    const fs::file_status destStatus = fs::status(*to, ec);
    if (fs::exists(destStatus)) {
        // Windows refuses to overwrite a read-only file as well.
        if (!fs::is_regular_file(destStatus))
            return fail(reason, "the destination is not a file");
        if (fs::equivalent(*from, *to, ec) || ec)
            return fail(reason, ec ? QString::fromStdString(ec.message()) : QStringLiteral("the same file"));
        if (IsReadOnly(*to))
            return fail(reason, "the destination is read-only");
    }
    // When the destination is a link inside the drive, the file it names is replaced, as a copy through
    // the link would.
    fs::path finalPath = *to;
    std::error_code ec2;
    if (fs::is_symlink(fs::symlink_status(*to, ec2))) {
        finalPath = fs::canonical(*to, ec2);
        if (ec2)
            return fail(reason, ec2);
    }
    if (!fs::is_directory(finalPath.parent_path(), ec2))
        return fail(reason, "the destination folder does not exist");

    QFile in(fromLocalPath(*from));
    if (!in.open(QIODevice::ReadOnly))
        return fail(reason, in.errorString());
    // Written beside the destination and put in its place only when complete and on the disk.
    QSaveFile out(fromLocalPath(finalPath));
    if (!out.open(QIODevice::WriteOnly))
        return fail(reason, out.errorString());
    char buffer[64 * 1024];
    QString why; // the first error, before cancelWriting() puts its own text in its place
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            why = in.errorString();
            out.cancelWriting();
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            why = out.errorString();
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit())
        return fail(reason, why.isEmpty() ? out.errorString() : why);
    // Keep the source's permissions as Windows keeps its attributes, read-only included.
    fs::permissions(finalPath, fs::status(*from, ec2).permissions(), ec2);
    return true;
}

} // namespace wh::DriveAFiles
