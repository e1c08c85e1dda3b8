#pragma once
// The file-system routines of Floppy Explorer. Each takes "A:\…" paths, works only inside drive A: and
// answers true or false, never with a message: any failure, a path the drive refuses included, is false.
// The routines that change the disk say why they failed through `reason`, when asked, for the caller's
// warning. None of them follows a symbolic link: a link is neither a file nor a folder to them, and removing
// a folder removes the links in it as links.

#include "explorer/DriveA.h"

#include <QString>

namespace wh::DriveAFiles {

// Creates one folder; its parent must exist and nothing of that name may exist yet.
bool createFolder(const DriveA& drive, const QString& path, QString* reason = nullptr);
// Removes a folder with all files and folders in it. A read-only item is not removed: the removal stops at
// the first item that cannot be removed, and what was removed before it stays removed. The drive's root
// folder itself is never removed.
bool deleteFolder(const DriveA& drive, const QString& path, QString* reason = nullptr);
// True when the path names an existing folder.
bool folderExists(const DriveA& drive, const QString& path);
// True when the path names a file that can be opened for reading.
bool fileExists(const DriveA& drive, const QString& path);
// Deletes one file; a read-only file is not deleted.
bool deleteFile(const DriveA& drive, const QString& path, QString* reason = nullptr);
// Copies a file, replacing an existing destination file. A destination ending with "\" names a folder and
// the copy keeps the source's name in it. Copying a file onto itself fails. The copy is written beside the
// destination first and put in its place only when complete, so a failed copy leaves an existing
// destination as it was. The copy keeps the source's permissions but never its setuid, setgid or sticky
// bit.
bool copyFile(const DriveA& drive, const QString& source, const QString& destination,
              QString* reason = nullptr);

} // namespace wh::DriveAFiles
