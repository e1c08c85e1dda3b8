#pragma once
// users.lst: the user list of the optional user log-in.

#include "config/Services.h"

#include <QString>

#include <optional>
#include <vector>

namespace wh {

struct UserRecord {
    QString UserName;
    QString UserPassword;
    bool operator==(const UserRecord&) const = default;
};

// The writers below report whether users.lst was written; a failure leaves the old file and a warning.

// Creates users.lst holding " 0 " when it cannot be opened for reading.
bool ensureUserFile(const Services& ctx);
// Reads the count; when above 0 replaces `users` with the file's pairs sorted by name ignoring case, stable
// (entries the file is short of read as empty). Returns the count as read (0 for a missing or empty file);
// a count below 1 leaves `users` as it was.
int loadUserTable(const Services& ctx, std::vector<UserRecord>& users);
// Rewrites the file with the first `count` entries of `users` (as many as there are).
bool saveUserTable(const Services& ctx, const std::vector<UserRecord>& users, int count);
// Appends one user (through a full atomic rewrite; users.lst is never changed in place).
bool appendUser(const Services& ctx, const QString& userName, const QString& password);
// The contents of a user list file holding these pairs.
QByteArray userListFileBytes(const std::vector<UserRecord>& users);
// The pairs a user list file holds, in file order, up to its count. Empty for a missing file.
std::vector<UserRecord> readUserEntries(const QString& fileName);
// The count line alone: no value when the file cannot be read.
std::optional<int> readUserCount(const Services& ctx);
// True when any pair of the file matches both name and password, each ignoring case.
bool userMatches(const Services& ctx, const QString& userName, const QString& password);

} // namespace wh
