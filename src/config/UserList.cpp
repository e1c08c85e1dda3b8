#include "config/UserList.h"

#include "config/ItemFile.h"
#include "config/LogCategories.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace wh {

namespace {
QString UserFile(const Services& ctx) {
    return ctx.dataFile(QStringLiteral("users.lst"));
}

bool writeUserFile(const Services& ctx, const QByteArray& contents) {
    // The warning names the file and the reason only: the list holds the users' passwords.
    QString reason;
    const bool ok = writeFileAtomically(UserFile(ctx), contents, &reason);
    if (!ok)
        qCWarning(lcConfig).noquote() << "cannot write the user list" << UserFile(ctx) << "-" << reason;
    return ok;
}

// The pairs the file holds, in file order; the count line decides how many are read.
struct UserFileContents {
    int count = 0;
    std::vector<UserRecord> users;
};

std::optional<UserFileContents> readUserFile(const QString& fileName) {
    auto r = ItemReader::open(fileName);
    if (!r)
        return std::nullopt;
    UserFileContents c;
    const auto n = r->readInteger();
    if (!n)
        return c;
    c.count = *n;
    for (int i = 0; i < c.count; ++i) {
        UserRecord u;
        const auto name = r->readText();
        const auto pw = r->readText();
        if (!name)
            break; // the file ends before its count: the pairs present are all there is
        u.UserName = *name;
        u.UserPassword = pw.value_or(QString());
        c.users.push_back(u);
    }
    return c;
}

} // namespace

QByteArray userListFileBytes(const std::vector<UserRecord>& users) {
    ItemWriter w;
    w.number(static_cast<qint64>(users.size()));
    for (const UserRecord& u : users)
        w.quoted(u.UserName).quoted(u.UserPassword);
    return w.data();
}

bool ensureUserFile(const Services& ctx) {
    QFile f(UserFile(ctx));
    if (f.open(QIODevice::ReadOnly))
        return true;
    return writeUserFile(ctx, ItemWriter().number(0).data());
}

int loadUserTable(const Services& ctx, std::vector<UserRecord>& table) {
    const auto c = readUserFile(UserFile(ctx));
    if (!c)
        return 0;
    if (c->count <= 0)
        return c->count;
    std::vector<UserRecord> users = c->users;
    // A file shorter than its count: the missing entries read as empty values, as a reader of the format
    // would.
    users.resize(c->count);
    std::stable_sort(users.begin(), users.end(), [](const UserRecord& a, const UserRecord& b) {
        return a.UserName.compare(b.UserName, Qt::CaseInsensitive) < 0;
    });
    table = std::move(users);
    return c->count;
}

bool saveUserTable(const Services& ctx, const std::vector<UserRecord>& table, int count) {
    const auto n = static_cast<size_t>(std::clamp<qint64>(count, 0, static_cast<qint64>(table.size())));
    const std::vector<UserRecord> users(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n));
    return writeUserFile(ctx, userListFileBytes(users));
}

bool appendUser(const Services& ctx, const QString& userName, const QString& password) {
    std::vector<UserRecord> users;
    if (const auto c = readUserFile(UserFile(ctx)); c && c->count > 0)
        users = c->users;
    users.push_back(UserRecord{userName, password});
    // The new list is written beside the old one and renamed over it: users.lst is never half-written.
    return writeUserFile(ctx, userListFileBytes(users));
}

std::vector<UserRecord> readUserEntries(const QString& fileName) {
    auto c = readUserFile(fileName);
    return c && c->count > 0 ? c->users : std::vector<UserRecord>{};
}

std::optional<int> readUserCount(const Services& ctx) {
    auto r = ItemReader::open(UserFile(ctx));
    if (!r)
        return std::nullopt;
    const auto n = r->readInteger();
    return n ? std::optional<int>(*n) : std::optional<int>(0);
}

bool userMatches(const Services& ctx, const QString& userName, const QString& password) {
    const auto c = readUserFile(UserFile(ctx));
    if (!c)
        return false;
    return std::any_of(c->users.begin(), c->users.end(), [&](const UserRecord& u) {
        return u.UserName.compare(userName, Qt::CaseInsensitive) == 0 &&
               u.UserPassword.compare(password, Qt::CaseInsensitive) == 0;
    });
}

} // namespace wh
