/*
 * Looks up system accounts with the reentrant passwd calls and prepares what running a program as
 * another account needs. accountByName and accountByUid fill a passwd entry into a buffer sized by
 * passwdBuffer, then accountFrom adds the account's group list. programUserEnvironment keeps a
 * short list of the shell's variables. callAsProgramUser checks the account through accountExists,
 * locates runuser or sudo, and builds the argument list without starting anything.
 */
#include "platform/ProgramUser.h"

#include <QStandardPaths>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace wh {

bool accountExists(const QString& user) {
    return accountUid(user).has_value();
}

std::optional<uid_t> accountUid(const QString& user) {
    if (user.isEmpty())
        return std::nullopt;
    const QByteArray name = user.toLocal8Bit();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system sets no limit; 16384 bytes are used then.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A nonzero result is a lookup error and a null found is an unknown name; both give none.
    if (::getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return found->pw_uid;
}

namespace {

std::optional<Account> accountFrom(const struct passwd& entry) {
    Account a;
    a.name = QString::fromLocal8Bit(entry.pw_name);
    a.uid = entry.pw_uid;
    a.gid = entry.pw_gid;
    a.home = QString::fromLocal8Bit(entry.pw_dir);
    // There is room for 32 groups at first; a longer list is retried once at the size reported.
    int count = 32;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
        // count now holds the number needed.
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0)
            count = 0;
    }
    // Trims to the groups actually filled: with 5 groups, the 32 slots shrink to 5.
    groups.resize(static_cast<std::size_t>(count));
    a.groups.assign(groups.begin(), groups.end());
    if (a.groups.empty())
        a.groups.push_back(a.gid);
    return a;
}

// Uses the same sizing as accountUid: the system's limit, or 16384 bytes when it gives none.
std::vector<char> passwdBuffer() {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    return std::vector<char>(static_cast<std::size_t>(size > 0 ? size : 16384));
}

} // namespace

std::optional<Account> accountByName(const QString& user) {
    if (user.isEmpty())
        return std::nullopt;
    const QByteArray name = user.toLocal8Bit();
    std::vector<char> buffer = passwdBuffer();
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return accountFrom(entry);
}

std::optional<Account> accountByUid(unsigned uid) {
    std::vector<char> buffer = passwdBuffer();
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return accountFrom(entry);
}

QProcessEnvironment programUserEnvironment(const QProcessEnvironment& shell, bool passXAuthority) {
    QProcessEnvironment env;
    for (const QString& name : shell.keys()) {
        // Only these names pass: LC_ALL or LC_TIME does, HOME never does, and XAUTHORITY only when
        // passXAuthority is set.
        const bool wanted = name == QLatin1String("DISPLAY") || name == QLatin1String("PATH") ||
                            name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") ||
                            name == QLatin1String("TZ") || name.startsWith(QLatin1String("LC_")) ||
                            (passXAuthority && name == QLatin1String("XAUTHORITY"));
        if (wanted)
            env.insert(name, shell.value(name));
    }
    // A shell without PATH still gives the account a fixed system search path.
    if (!env.contains(QStringLiteral("PATH")))
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    return env;
}

std::optional<ProgramUserCall> callAsProgramUser(const QString& user, const QString& program,
                                                 const QStringList& arguments,
                                                 const QProcessEnvironment& environment, bool asRoot,
                                                 QString* reason) {
    // reason may be null when the caller wants no text.
    const auto fail = [reason](const QString& why) -> std::optional<ProgramUserCall> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // A name the system does not know must never fall back to the shell's own account.
    if (!accountExists(user))
        return fail(QStringLiteral("ProgramUser %1 is not an account of this system").arg(user));
    const QString tool = asRoot ? QStringLiteral("runuser") : QStringLiteral("sudo");
    // runuser lives in sbin, which a shell's PATH may lack.
    QString path = QStandardPaths::findExecutable(tool);
    // When the tool is not on the shell's PATH, the usual system folders are searched instead.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                     QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (path.isEmpty())
        return fail(QStringLiteral("%1 is not installed, so ProgramUser %2 cannot be used").arg(tool, user));
    ProgramUserCall call;
    call.program = path;
    // sudo -n fails rather than stopping to ask for a password.
    if (!asRoot)
        call.arguments << QStringLiteral("-n");
    // "--" ends the tool's options, so a program whose name begins with "-" is not read as one.
    // For example, user games, program /usr/bin/x and argument -a give sudo -n -u games --
    // /usr/bin/x -a.
    call.arguments << QStringLiteral("-u") << user << QStringLiteral("--") << program << arguments;
    call.environment = environment;
    return call;
}

} // namespace wh
