#pragma once
// Drive A: is a folder of this computer (DriveA of wardenhouse.conf). Users see "A:\…" paths; this class maps
// them onto that folder and back, and refuses every path that would lead outside it.

#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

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

    // Maps an "A:\…" path onto the local file system. No value when the path does not begin with "A:\"
    // (any letter case), holds a "/" or a NUL, holds an empty, "." or ".." part (a trailing "\" aside),
    // when the drive is not ready, or when a symbolic link on the way leads outside the drive or nowhere.
    // Links before the last part are resolved; the last part is kept as named (a link there is checked
    // to lead inside, but an operation on it acts on the link).
    std::optional<std::filesystem::path> resolve(const QString& shownPath) const;

    // The "A:\…" form of a local path inside the drive (no trailing "\" except for the root). No value
    // when the path is outside.
    std::optional<QString> shownPath(const std::filesystem::path& local) const;

    // True when the resolved local path is the drive's own folder.
    bool isRoot(const std::filesystem::path& local) const;

    // True when a name typed by the user names one entry of a folder: no "\", "/" or NUL in it, and not
    // "." or "..". An empty name passes (the caller's own rules decide what it means).
    static bool isPlainName(const QString& name);

    // The names of the folders / files in a folder, sorted without regard to letter case. Hidden entries
    // are listed. Links are listed as files only when they lead to a file inside the drive and never as
    // folders; a name holding "\" cannot be addressed as an "A:\…" path and is left out.
    QStringList folderNames(const QString& shownFolder) const;
    QStringList fileNames(const QString& shownFolder) const;

    // The folders of a folder as folderNames lists them, each with whether it holds a folder of its own by
    // the same rules; the folder is resolved once, and each subfolder read only up to its first folder.
    struct Subfolder {
        QString name;
        bool hasFolders = false;
    };
    QList<Subfolder> subfolders(const QString& shownFolder) const;

    // The canonical local folder of the drive; no value when it does not exist.
    std::optional<std::filesystem::path> canonicalRoot() const;

  private:
    QString m_folder;
};

// A local path to/from the file system's own encoding.
std::filesystem::path toLocalPath(const QString& path);
QString fromLocalPath(const std::filesystem::path& path);

} // namespace wh
