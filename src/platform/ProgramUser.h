#pragma once
// Programs run as another account than the shell's (ProgramUser of wardenhouse.conf), so that they cannot
// read or replace the shell's files: through runuser when the shell runs as root, through sudo otherwise.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace wh {

// An account of the system as the kernel checks a file's modes against it.
struct Account {
    QString name;
    unsigned uid = 0;
    unsigned gid = 0;             // the primary group
    std::vector<unsigned> groups; // every group, the primary one included
    QString home;
};

// The account of that name or uid, with its groups; none when the system does not know it.
std::optional<Account> accountByName(const QString& user);
std::optional<Account> accountByUid(unsigned uid);

struct ProgramUserCall {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

// True when the system knows an account of that name.
bool accountExists(const QString& user);
// The user id of that account, when the system knows it.
std::optional<uid_t> accountUid(const QString& user);

// What a program run as another account gets of the shell's environment: the display, the search path, the
// language and the time zone, and the X authority file only when passXAuthority (the X server does not let
// the account in by name). Nothing else: none of the shell's own variables, no HOME (runuser and sudo set the
// account's own).
QProcessEnvironment programUserEnvironment(const QProcessEnvironment& shell, bool passXAuthority);

// The call that runs program with arguments as user: "runuser -u USER -- PROGRAM ARGS…" when the shell is
// root (asRoot), else "sudo -n -u USER -- PROGRAM ARGS…". Empty, with the reason, when the account does not
// exist or the tool is not installed.
std::optional<ProgramUserCall> callAsProgramUser(const QString& user, const QString& program,
                                                 const QStringList& arguments,
                                                 const QProcessEnvironment& environment, bool asRoot,
                                                 QString* reason);

} // namespace wh
