#pragma once
// Drive A: is a folder of this computer (DriveA of wardenhouse.conf). Users see "A:\…" paths; this class
// maps them onto that folder and refuses every path that would lead outside it.
//
// Another process may change the disk between the moment a folder is listed and the moment an operation
// acts on it (a subfolder swapped for a link leading out, say). So no operation ever acts on a path
// string: each opens the drive's folder and walks down from that handle one name at a time, never through
// a symbolic link, and then acts on the last name relative to the folder handle it reached. A link on the
// drive, whether it leads inside or out, is neither listed nor followed.

#include "explorer/UniqueFd.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace wh {

class DriveA final {
  public:
    // folder: the local folder that stands for "A:\".
    explicit DriveA(QString folder);

    const QString& folder() const { return m_folder; }

    // The root as users see it.
    static QString root() { return QStringLiteral("A:\\"); }

    // True when the folder exists, is a folder and can be read and entered; with forWriting, when it can
    // also be written.
    bool isReady(bool forWriting = false) const;

    // The names of an "A:\…" path below the root. No value when the path does not begin with "A:\" (any
    // letter case), holds a "/" or a NUL, or holds an empty, "." or ".." part (a trailing "\" aside).
    static std::optional<QStringList> pathParts(const QString& shownPath);

    // One entry of the drive as the operations reach it: the folder holding it, opened beneath the drive's
    // folder without following a link on the way, and the entry's own name in it (the bytes it has on the
    // disk). For the root, `folder` is the drive's folder itself and `name` is empty.
    struct Entry {
        UniqueFd folder;
        std::string name;
        bool trailingBackslash = false; // the path was written as a folder ("A:\DOCS\")
    };
    // No value when pathParts refuses the path, the drive is not ready, or a folder on the way is missing,
    // is no folder or is a link.
    std::optional<Entry> open(const QString& shownPath) const;

    // A folder of the drive, opened for reading its entries; no value when the path names no folder (a
    // link is none).
    UniqueFd openFolder(const QString& shownPath) const;

    // The path of a folder of the drive in its one written form ("A:\" or "A:\DOCS\SUB"); no value when the
    // path names no folder that can be read now.
    std::optional<QString> folderPath(const QString& shownPath) const;

    // True when a name typed by the user names one entry of a folder: no "\", "/" or NUL in it, and not
    // "." or "..". An empty name passes (the caller's own rules decide what it means).
    static bool isPlainName(const QString& name);

    // The names of the folders / files in a folder, sorted without regard to letter case. Hidden entries
    // are listed; links are not, nor names holding "\" (they cannot be addressed as "A:\…" paths).
    QStringList folderNames(const QString& shownFolder) const;
    QStringList fileNames(const QString& shownFolder) const;

    // The folders of a folder as folderNames lists them, each with whether it holds a folder of its own by
    // the same rules; the folder is opened once, and each subfolder read only up to its first folder.
    struct Subfolder {
        QString name;
        bool hasFolders = false;
    };
    QList<Subfolder> subfolders(const QString& shownFolder) const;

    // Where the kernel resolves a path beneath a folder itself (openat2), that is used; otherwise, and
    // always after this is set, the walk opens one name at a time. The tests run both ways.
    static void setStepwiseWalk(bool stepwise);

  private:
    UniqueFd openRoot() const;

    QString m_folder;
};

// A local path to/from the file system's own bytes, each name read as LocalNames reads it.
std::filesystem::path toLocalPath(const QString& path);
QString fromLocalPath(const std::filesystem::path& path);

} // namespace wh
