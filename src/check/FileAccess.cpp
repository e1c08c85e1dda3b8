/*
 * Turns stat(2) results into FileStatus and decides access the way the kernel's mode bits do: one
 * class of bits applies per account, tried as owner, then group, then others. modeText prints
 * modes for messages.
 */
#include "check/FileAccess.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace wh {

std::optional<FileStatus> fileStatus(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits but drops the file
    // type, so S_ISDIR has to read the type from the unmasked mode.
    return FileStatus{st.st_uid, st.st_gid, st.st_mode & 07777U, S_ISDIR(st.st_mode)};
}

bool accountMay(const Account& account, const FileStatus& file, unsigned bits) {
    if (account.uid == 0)
        return true;
    unsigned granted = file.mode & 07U;
    // Only one class is used. An owner whose owner bits lack a right is refused, even when the
    // group or others have it. Example: mode 0640 for a group member gives (0640 >> 3) & 07 = 4,
    // so MayRead is granted and MayWrite is not.
    if (account.uid == file.uid)
        granted = (file.mode >> 6) & 07U;
    else if (account.gid == file.gid ||
             std::find(account.groups.begin(), account.groups.end(), file.gid) != account.groups.end())
        granted = (file.mode >> 3) & 07U;
    return (granted & bits) != 0;
}

QString modeText(unsigned mode) {
    // Prints the mode as four zero-padded octal digits, so 0755 becomes "0755" and a sticky 01777
    // becomes "1777".
    return QStringLiteral("%1").arg(mode & 07777U, 4, 8, QLatin1Char('0'));
}

} // namespace wh
