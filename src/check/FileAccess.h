#pragma once
// Who may do what with a file, from its owner, group and mode as the kernel weighs them against an account
// (owner bits for the owner, group bits for a member of its group, the others' bits for everyone else; root
// may do anything). Access control lists are not read.

#include "platform/ProgramUser.h"

#include <QString>

#include <optional>

namespace wh {

struct FileStatus {
    unsigned uid = 0;
    unsigned gid = 0;
    unsigned mode = 0; // the permission bits (07777)
    bool isFolder = false;
};

// The status of a path (links followed); none when it does not exist or cannot be reached.
std::optional<FileStatus> fileStatus(const QString& path);

enum AccessBits : unsigned { MayRead = 4, MayWrite = 2, MaySearch = 1 };

// True when the account may do any of `bits` with the file.
bool accountMay(const Account& account, const FileStatus& file, unsigned bits);

// "0755".
QString modeText(unsigned mode);

} // namespace wh
