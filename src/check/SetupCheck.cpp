/*
 * Runs the set-up checks. Machine gathers, once, the deployment settings, the data folder, its
 * files, the owner's settings store and the session processes. Each check function reads that
 * snapshot and returns one CheckResult with a level, a message and, unless it passes, a fix.
 * runSetupCheck builds the Machine and the X server option list, then calls the checks in a fixed
 * order; the two X server flags and the XKB check share that one option list. Within a check the
 * conditions are tried in turn, and the first that holds decides the result.
 */
#include "check/SetupCheck.h"

#include "check/FileAccess.h"
#include "check/SessionProcesses.h"
#include "check/XorgConfig.h"
#include "config/DeployConfig.h"
#include "config/IniFile.h"
#include "config/Services.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace wh {

namespace {

// Appended to fix texts so they point the reader at the deployment section of the README.
const QString kDeployment = QStringLiteral("(README, Deployment)");

// A pass carries an empty fix; only warnings and failures suggest one.
CheckResult pass(const char* id, const QString& message) {
    return {QLatin1String(id), CheckLevel::Pass, message, {}};
}
CheckResult warn(const char* id, const QString& message, const QString& fix) {
    return {QLatin1String(id), CheckLevel::Warn, message, fix};
}
CheckResult fail(const char* id, const QString& message, const QString& fix) {
    return {QLatin1String(id), CheckLevel::Fail, message, fix};
}

QString accountName(const CheckEnvironment& env, unsigned uid) {
    const auto a = env.accountByUid(uid);
    // An account that env does not know is named by number, for example "uid 1005".
    return a ? a->name : QStringLiteral("uid %1").arg(uid);
}

// A file of the data folder, or the owner's settings store.
struct DataFile {
    // For the settings store, label and path are the same whole path, so messages name it in full.
    QString label; // the name in the data folder, or the store's whole path
    // The path that was passed to fileStatus, used in chmod fixes.
    QString path;
    FileStatus status;
};

// What the checks share: the settings as the shell reads them, the data folder and its files, the session.
struct Machine {
    // Held by reference, so the environment must outlive the Machine.
    const CheckEnvironment& env;
    DeployConfig conf;
    bool configExists = false;
    // Set only when the file exists. configKeys reads an empty value then as a file that could not
    // be read.
    std::optional<IniFile> ini;
    // May be empty even for an existing file when stat fails. Later checks then skip the owner and
    // mode tests.
    std::optional<FileStatus> configStatus;
    QString folder; // the data folder without its last "/"
    std::optional<FileStatus> folderStatus;
    std::optional<Account> owner;
    std::vector<DataFile> files;
    QStringList unreachable; // data files that exist but could not be looked at
    // process(), shells() and guardOf() hand out pointers into this vector. Those pointers stay
    // valid only while the Machine lives.
    std::vector<SessionProcess> processes;

    explicit Machine(const CheckEnvironment& e) : env(e) {
        configExists = QFileInfo::exists(env.configFile);
        if (configExists) {
            ini = IniFile::load(env.configFile);
            configStatus = fileStatus(env.configFile);
        }
        // Loaded even when the file is missing, so conf then holds the built-in defaults that the
        // shell would use.
        conf = DeployConfig::load(env.configFile, env.dataFolder, false);
        folder = QDir::cleanPath(env.dataFolder);
        folderStatus = fileStatus(folder);
        if (folderStatus)
            owner = env.accountByUid(folderStatus->uid);
        // access(2) tests with the real ids of the running check. An account other than the
        // folder's owner may therefore be unable to enter a 0700 folder.
        const bool searchable = folderStatus && ::access(QFile::encodeName(folder).constData(), X_OK) == 0;
        for (const QString& name : dataFileNames()) {
            // The data folder is joined to each name without a separator, so env.dataFolder is
            // expected to end with its "/".
            const QString path = env.dataFolder + name;
            if (const auto st = fileStatus(path))
                files.push_back({name, path, *st});
            else if (folderStatus && !searchable)
                unreachable << name;
        }
        // The store under the owner's home is judged like a data file: dataOwner compares its
        // owner with the folder's owner, and dataModes and programUserIsolated check its mode.
        if (owner && !owner->home.isEmpty()) {
            const QString store =
                QDir(owner->home).filePath(QStringLiteral(".config/Wardenhouse/Wardenhouse.ini"));
            if (const auto st = fileStatus(store))
                files.push_back({store, store, *st});
        }
        // Filtered to the same data folder, so a session of another folder does not affect these
        // checks.
        processes = sessionProcesses(env.procFolder, env.dataFolder);
    }

    // A linear search by pid. The result is null when no listed shell or guard has that pid, for
    // example when the parent is a display manager.
    const SessionProcess* process(int pid) const {
        for (const SessionProcess& p : processes) {
            if (p.pid == pid)
                return &p;
        }
        return nullptr;
    }
    std::vector<const SessionProcess*> shells() const {
        std::vector<const SessionProcess*> out;
        for (const SessionProcess& p : processes) {
            if (!p.isGuard)
                out.push_back(&p);
        }
        return out;
    }
    // The guard a shell runs under; none when its parent is not a guard.
    const SessionProcess* guardOf(const SessionProcess& shell) const {
        const SessionProcess* parent = process(shell.parent);
        // Only the direct parent counts. A guard further up the process tree does not make the
        // shell guarded.
        return parent && parent->isGuard ? parent : nullptr;
    }
    // With several shells, the first in the list decides the session's account; the others are not
    // compared.
    std::optional<unsigned> sessionUid() const {
        const auto s = shells();
        if (!s.empty())
            return s.front()->uid;
        return std::nullopt;
    }
};

CheckResult configKeys(const Machine& m) {
    const QString& file = m.env.configFile;
    // The order matters: a missing file warns, an unreadable one fails, unknown names fail, and
    // only then does the check pass.
    if (!m.configExists)
        return warn("config.keys", QStringLiteral("%1 does not exist: every key has its default").arg(file),
                    QStringLiteral("write the deployment settings there, or give their file with --config "
                                   "(README, Deployment settings)"));
    if (!m.ini)
        return fail("config.keys", QStringLiteral("%1 cannot be read").arg(file),
                    QStringLiteral("run the check as root; the file must be readable by the kiosk account "
                                   "(root:kiosk, 0640)"));
    QStringList unknown;
    for (const DeployConfig::UnknownEntry& e : DeployConfig::unknownEntries(*m.ini))
        unknown << (e.isSection ? QStringLiteral("section [%1]").arg(e.name)
                                : QStringLiteral("key %1").arg(e.name));
    if (!unknown.isEmpty())
        return fail(
            "config.keys",
            QStringLiteral("%1: unknown %2 ignored, so what they meant to set keeps its default")
                .arg(file, unknown.join(QStringLiteral(", unknown "))),
            QStringLiteral("correct or remove them; the keys, at the top or under [Wardenhouse], are ") +
                DeployConfig::keys().join(QStringLiteral(", ")));
    return pass("config.keys", QStringLiteral("%1: every key and section is known").arg(file));
}

CheckResult configAccess(const Machine& m) {
    const QString& file = m.env.configFile;
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const QString parent = QFileInfo(absolute).absolutePath();
    const QString fix =
        QStringLiteral("keep it in /etc/wardenhouse/, chown root:kiosk, chmod 0640 ") + kDeployment;
    // canonicalFilePath is empty for a path that does not exist. For a missing file the parent
    // folder is located instead, because that is where the file could be created.
    const QString canonical = QFileInfo(m.configExists ? absolute : parent).canonicalFilePath();
    // Empty when the data folder does not exist; the inside test is then skipped.
    const QString folder = QFileInfo(m.folder).canonicalFilePath();
    // Comparing against folder + "/" keeps a sibling such as "/var/lib/wh2" from counting as
    // inside "/var/lib/wh".
    if (!folder.isEmpty() && (canonical == folder || canonical.startsWith(folder + QLatin1Char('/'))))
        return fail("config.access",
                    QStringLiteral("%1 is inside the data folder, which the kiosk account writes: it can %2 "
                                   "the file")
                        .arg(file, m.configExists ? QStringLiteral("replace") : QStringLiteral("create")),
                    fix + QStringLiteral(" and give it with --config"));
    QStringList problems;
    if (m.configStatus) {
        if (m.configStatus->uid != m.env.administratorUid)
            problems << QStringLiteral("%1 belongs to %2, not %3")
                            .arg(file, accountName(m.env, m.configStatus->uid),
                                 accountName(m.env, m.env.administratorUid));
        // 022 is the group and other write bits, so 0640 passes and 0664 is reported.
        if ((m.configStatus->mode & 022U) != 0)
            problems << QStringLiteral("%1 is %2: writable by others than its owner")
                            .arg(file, modeText(m.configStatus->mode));
    }
    // When the parent folder cannot be stat'ed, it adds no problems.
    if (const auto p = fileStatus(parent)) {
        if (p->uid != m.env.administratorUid)
            problems << QStringLiteral("its folder %1 belongs to %2, who can replace it")
                            .arg(parent, accountName(m.env, p->uid));
        else if ((p->mode & 022U) != 0 && (p->mode & 01000U) == 0)
            problems << QStringLiteral("its folder %1 is %2: others can replace it")
                            .arg(parent, modeText(p->mode));
    }
    if (!problems.isEmpty())
        return fail("config.access", problems.join(QStringLiteral("; ")), fix);
    if (!m.configExists)
        return pass("config.access", QStringLiteral("%1 is absent; only %2 can create it there")
                                         .arg(file, accountName(m.env, m.env.administratorUid)));
    // When stat of an existing file failed, mode 0 is printed as "0000".
    return pass("config.access", QStringLiteral("%1 is %2's, %3, outside the data folder")
                                     .arg(file, accountName(m.env, m.env.administratorUid),
                                          modeText(m.configStatus ? m.configStatus->mode : 0)));
}

CheckResult passwordDefault(const Machine& m) {
    // The comparison with the shipped default is left to DeployConfig::isRootPassword.
    if (m.conf.isRootPassword(QStringLiteral("QX7B")))
        return fail("password.default",
                    QStringLiteral("RootPassword is still the default, which anyone can look up"),
                    QStringLiteral("set RootPassword in %1 to a crypt(3) hash: mkpasswd -m yescrypt "
                                   "NEWPASSWORD, the password in upper case")
                        .arg(m.env.configFile));
    return pass("password.default", QStringLiteral("RootPassword is not the default"));
}

CheckResult passwordPlain(const Machine& m) {
    // A value starting with '$' is taken to be in the crypt(3) "$id$..." form; anything else
    // counts as plain text.
    if (m.conf.RootPassword.startsWith(QLatin1Char('$')))
        return pass("password.plain", QStringLiteral("RootPassword is a crypt(3) hash"));
    const QString fix =
        QStringLiteral("replace it with its hash: mkpasswd -m yescrypt PASSWORD, the password in "
                       "upper case");
    // Without a file, conf holds the built-in default, which is plain text.
    if (!m.configExists)
        return fail("password.plain", QStringLiteral("RootPassword is the built-in plain-text default"), fix);
    // Who reads the file reads the password: the programs' account, or anyone at all.
    QString reader;
    // Readers are tried in order: others' read bit 04 first, then an unset ProgramUser, then
    // ProgramUser's own access through accountMay. If none applies, including when stat failed or
    // ProgramUser names no account, the result is only a warning.
    if (m.configStatus && (m.configStatus->mode & 04U) != 0)
        reader = QStringLiteral("every account (mode %1)").arg(modeText(m.configStatus->mode));
    else if (m.conf.ProgramUser.isEmpty())
        reader = QStringLiteral("every program started from a button (they run as the kiosk account, which "
                                "reads the file; ProgramUser is not set)");
    else if (const auto pu = m.env.accountByName(m.conf.ProgramUser);
             pu && m.configStatus && accountMay(*pu, *m.configStatus, MayRead))
        reader = QStringLiteral("ProgramUser %1, whom the programs run as").arg(pu->name);
    if (!reader.isEmpty())
        return fail(
            "password.plain",
            QStringLiteral("RootPassword is plain text in %1, readable by %2").arg(m.env.configFile, reader),
            fix);
    return warn("password.plain",
                QStringLiteral("RootPassword is plain text in %1 (only root and the kiosk account read it)")
                    .arg(m.env.configFile),
                fix);
}

CheckResult adminTimeout(const Machine& m) {
    // A value the reader refused reads as 0; say which.
    QString written;
    // Every deployment section that sets AdminTimeout overwrites written, so the last one in
    // sectionNames order is the one reported.
    if (m.ini) {
        for (const QString& section : m.ini->sectionNames()) {
            if (DeployConfig::isDeploySection(section) &&
                m.ini->contains(section, QStringLiteral("AdminTimeout")))
                written = m.ini->value(section, QStringLiteral("AdminTimeout")).trimmed();
        }
    }
    // Tells a refused value from a deliberate 0. Example: AdminTimeout=abc or 5000 loads as 0 but
    // was written otherwise, so the first warning quotes it. AdminTimeout=0 falls through to the
    // second warning.
    if (m.conf.AdminTimeout == 0 && !written.isEmpty() && written != QLatin1String("0"))
        return warn(
            "admin.timeout",
            QStringLiteral("AdminTimeout \"%1\" is not a number of minutes from 0 to 1440, so admin mode "
                           "never locks itself again")
                .arg(written),
            QStringLiteral("set AdminTimeout=MINUTES (1 to 1440) in %1").arg(m.env.configFile));
    if (m.conf.AdminTimeout == 0)
        return warn("admin.timeout",
                    QStringLiteral("AdminTimeout is 0: an administrator who walks away leaves the machine "
                                   "unlocked"),
                    QStringLiteral("set AdminTimeout=MINUTES (1 to 1440) in %1").arg(m.env.configFile));
    return pass(
        "admin.timeout",
        QStringLiteral("admin mode locks itself after %1 minutes without input").arg(m.conf.AdminTimeout));
}

CheckResult dataOwner(const Machine& m) {
    const QString fixFolder =
        QStringLiteral("install -d -o kiosk -g kiosk -m 0700 %1 %2").arg(m.folder, kDeployment);
    // A missing folder and a non-folder both fail before any owner test, with the same install
    // fix.
    if (!m.folderStatus)
        return fail("data.owner", QStringLiteral("the data folder %1 does not exist").arg(m.folder),
                    fixFolder);
    if (!m.folderStatus->isFolder)
        return fail("data.owner", QStringLiteral("%1 is not a folder").arg(m.folder), fixFolder);
    const unsigned ownerUid = m.folderStatus->uid;
    const QString ownerName = accountName(m.env, ownerUid);
    // A running shell whose effective uid differs from the folder's owner fails here. When no
    // session runs, this test is skipped.
    if (const auto session = m.sessionUid(); session && *session != ownerUid)
        return fail("data.owner",
                    QStringLiteral("%1 belongs to %2, but the session runs as %3: the shell cannot keep its "
                                   "files there")
                        .arg(m.folder, ownerName, accountName(m.env, *session)),
                    QStringLiteral("chown -R %1: %2").arg(accountName(m.env, *session), m.folder));
    QStringList others;
    // Every data file and the settings store must share the folder owner's uid, and each mismatch
    // is listed with its owner's name.
    for (const DataFile& f : m.files) {
        if (f.status.uid != ownerUid)
            others << QStringLiteral("%1 (%2)").arg(f.label, accountName(m.env, f.status.uid));
    }
    if (!others.isEmpty())
        return fail("data.owner",
                    QStringLiteral("files of %1 that another account than its owner %2 holds: %3")
                        .arg(m.folder, ownerName, others.join(QStringLiteral(", "))),
                    QStringLiteral("chown %1: on each of them").arg(ownerName));
    // A root-owned folder passes when a root session runs, because sessionUid then matched. It
    // only warns when no shell is running to confirm.
    if (ownerUid == 0 && !m.sessionUid())
        return warn(
            "data.owner",
            QStringLiteral("%1 belongs to root; no session runs to tell whether the shell runs as root")
                .arg(m.folder),
            QStringLiteral("unless the kiosk session runs as root, chown -R kiosk: %1").arg(m.folder));
    return pass("data.owner", QStringLiteral("%1 and its files belong to %2").arg(m.folder, ownerName));
}

CheckResult dataModes(const Machine& m) {
    if (!m.folderStatus)
        return fail("data.modes", QStringLiteral("the data folder %1 does not exist").arg(m.folder),
                    QStringLiteral("install -d -o kiosk -g kiosk -m 0700 %1").arg(m.folder));
    QStringList open;
    QStringList openFiles;
    // 077 covers every group and other bit. Example: 0750 & 077 = 050, so the folder is open; 0700
    // gives 0 and passes.
    if ((m.folderStatus->mode & 077U) != 0)
        open << QStringLiteral("%1 is %2").arg(m.folder, modeText(m.folderStatus->mode));
    for (const DataFile& f : m.files) {
        if ((f.status.mode & 077U) != 0) {
            open << QStringLiteral("%1 is %2").arg(f.label, modeText(f.status.mode));
            openFiles << f.path;
        }
    }
    if (!open.isEmpty()) {
        QStringList fixes;
        // The folder's chmod is suggested only when the folder itself is open. Open files get one
        // chmod 0600 listing all their paths.
        if ((m.folderStatus->mode & 077U) != 0)
            fixes << QStringLiteral("chmod 0700 %1").arg(m.folder);
        if (!openFiles.isEmpty())
            fixes << QStringLiteral("chmod 0600 %1").arg(openFiles.join(QLatin1Char(' ')));
        return fail("data.modes",
                    open.join(QStringLiteral(", ")) + QStringLiteral(": open to other accounts"),
                    fixes.join(QStringLiteral("; ")));
    }
    // Reached only when nothing that could be examined was open. Files in an unsearchable folder
    // lower a pass to a warning.
    if (!m.unreachable.isEmpty())
        return warn("data.modes",
                    QStringLiteral("%1 is %2, but its files cannot be looked at from this account")
                        .arg(m.folder, modeText(m.folderStatus->mode)),
                    QStringLiteral("run the check as root or as the folder's owner"));
    QStringList names;
    for (const DataFile& f : m.files)
        names << f.label;
    return pass("data.modes",
                QStringLiteral("%1 is %2, its files 0600 or closer%3")
                    .arg(m.folder, modeText(m.folderStatus->mode),
                         names.isEmpty() ? QString()
                                         : QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")))));
}

CheckResult programUserIsolated(const Machine& m) {
    const QString& user = m.conf.ProgramUser;
    if (user.isEmpty())
        return warn(
            "programuser.isolated",
            QStringLiteral("ProgramUser is not set: programs started from buttons run as the kiosk "
                           "account and can read and replace its files"),
            QStringLiteral("create an account (useradd -m kioskprog) and set ProgramUser=kioskprog in "
                           "%1 %2")
                .arg(m.env.configFile, kDeployment));
    const auto account = m.env.accountByName(user);
    if (!account)
        return fail(
            "programuser.isolated",
            QStringLiteral("ProgramUser %1 is not an account of this system: no program starts").arg(user),
            QStringLiteral("useradd -m %1, or correct ProgramUser in %2").arg(user, m.env.configFile));
    // Tested before root, so a ProgramUser that shares the folder owner's uid fails with this
    // message even when that uid is 0.
    if (m.folderStatus && account->uid == m.folderStatus->uid)
        return fail("programuser.isolated",
                    QStringLiteral("ProgramUser %1 owns the data folder %2").arg(user, m.folder),
                    QStringLiteral("give the programs an account other than the kiosk's ") + kDeployment);
    if (account->uid == 0)
        return fail("programuser.isolated", QStringLiteral("ProgramUser %1 is root").arg(user),
                    QStringLiteral("give the programs an account of their own ") + kDeployment);
    QStringList reach;
    if (m.folderStatus) {
        QStringList what;
        // On a folder, read means listing its names, write means adding or removing entries, and
        // search means entering it.
        if (accountMay(*account, *m.folderStatus, MayRead))
            what << QStringLiteral("list");
        if (accountMay(*account, *m.folderStatus, MayWrite))
            what << QStringLiteral("write");
        if (accountMay(*account, *m.folderStatus, MaySearch))
            what << QStringLiteral("enter");
        if (!what.isEmpty())
            reach << QStringLiteral("%1 %2 (%3)")
                         .arg(what.join(QLatin1Char('/')), m.folder, modeText(m.folderStatus->mode));
    }
    // m.files includes the owner's settings store, so ProgramUser's reach into it is reported too.
    for (const DataFile& f : m.files) {
        QStringList what;
        if (accountMay(*account, f.status, MayRead))
            what << QStringLiteral("read");
        if (accountMay(*account, f.status, MayWrite))
            what << QStringLiteral("write");
        if (!what.isEmpty())
            reach << QStringLiteral("%1 %2 (%3)")
                         .arg(what.join(QLatin1Char('/')), f.label, modeText(f.status.mode));
    }
    // Any single right on the folder or a file fails the check, and each reach is listed with its
    // mode.
    if (!reach.isEmpty())
        return fail(
            "programuser.isolated",
            QStringLiteral("ProgramUser %1 can %2").arg(user, reach.join(QStringLiteral(", "))),
            QStringLiteral("chmod 0700 the folder and 0600 its files, owned by the kiosk account, and "
                           "keep %1 out of their group")
                .arg(user));
    return pass(
        "programuser.isolated",
        QStringLiteral("ProgramUser %1 can neither read nor write %2 or its files").arg(user, m.folder));
}

CheckResult sessionGuard(const Machine& m) {
    const auto shells = m.shells();
    QStringList unguarded;
    QStringList guarded;
    for (const SessionProcess* s : shells) {
        if (const SessionProcess* g = m.guardOf(*s))
            guarded << QStringLiteral("wardenhouse (pid %1) runs under wardenhouse-guard (pid %2)")
                           .arg(s->pid)
                           .arg(g->pid);
        else
            unguarded << QString::number(s->pid);
    }
    // One unguarded shell fails the check, even when other shells are guarded.
    if (!unguarded.isEmpty())
        return fail(
            "session.guard",
            QStringLiteral("wardenhouse (pid %1) runs without wardenhouse-guard: if it dies, the desktop "
                           "beneath is open")
                .arg(unguarded.join(QStringLiteral(", "))),
            QStringLiteral("let the session run wardenhouse-guard --data-dir %1 --config %2, which starts "
                           "the shell %3")
                .arg(m.folder, m.env.configFile, kDeployment));
    if (!guarded.isEmpty())
        return pass("session.guard", guarded.join(QStringLiteral("; ")));
    // Reached only when no shell runs. A lone guard warns, because it may be between restarts of
    // the shell.
    for (const SessionProcess& p : m.processes) {
        if (p.isGuard)
            return warn(
                "session.guard",
                QStringLiteral("wardenhouse-guard (pid %1) runs, but no shell at the moment (it may be "
                               "restarting one)")
                    .arg(p.pid),
                QStringLiteral("run the check again; if it stays so, read the session log"));
    }
    return warn("session.guard",
                QStringLiteral("no Wardenhouse session runs for %1, so it cannot be checked").arg(m.folder),
                QStringLiteral("run the check again while the kiosk account is logged in"));
}

CheckResult guardOom(const Machine& m) {
    const SessionProcess* guard = nullptr;
    // The first guard found as the direct parent of a shell is preferred.
    for (const SessionProcess* s : m.shells()) {
        if ((guard = m.guardOf(*s)))
            break;
    }
    for (const SessionProcess& p : m.processes) {
        // Otherwise the first guard in the process list is used, even one without a shell.
        if (!guard && p.isGuard)
            guard = &p;
    }
    if (!guard)
        return warn("guard.oom",
                    QStringLiteral("no wardenhouse-guard runs, so its OOM score cannot be checked"),
                    QStringLiteral("run the check again while the kiosk account is logged in"));
    const auto adj = oomScoreAdjustment(m.env.procFolder, guard->pid);
    const QString fix =
        QStringLiteral("start the session with a lower score: OOMScoreAdjust=-500 in a systemd "
                       "drop-in for display-manager.service, or as root choom -n -500 -p PID");
    // Reading can fail, for example when the process has exited between listing and reading.
    if (!adj)
        return warn("guard.oom",
                    QStringLiteral("the OOM score adjustment of wardenhouse-guard (pid %1) cannot be read")
                        .arg(guard->pid),
                    QStringLiteral("run the check as root"));
    // A positive adjustment fails, zero warns, and a negative one passes. Example: -500 passes.
    if (*adj > 0)
        return fail(
            "guard.oom",
            QStringLiteral("wardenhouse-guard (pid %1) has oom_score_adj %2: when memory runs out it goes "
                           "before ordinary programs, and the session ends")
                .arg(guard->pid)
                .arg(*adj),
            fix);
    if (*adj == 0)
        return warn(
            "guard.oom",
            QStringLiteral("wardenhouse-guard (pid %1) has oom_score_adj 0, no more protected than the "
                           "programs it watches")
                .arg(guard->pid),
            fix);
    return pass("guard.oom",
                QStringLiteral("wardenhouse-guard (pid %1) has oom_score_adj %2").arg(guard->pid).arg(*adj));
}

// DontVTSwitch, DontZap: set to true by the last file that names them.
CheckResult serverFlag(const char* id, const char* option, const QString& danger,
                       const std::vector<XorgOption>& options) {
    const XorgOption* last = nullptr;
    for (const XorgOption& o : options) {
        // Section names are compared without regard to case, and both ServerFlags and ServerLayout
        // count.
        const bool flagsSection = o.section.compare(QLatin1String("ServerFlags"), Qt::CaseInsensitive) == 0 ||
                                  o.section.compare(QLatin1String("ServerLayout"), Qt::CaseInsensitive) == 0;
        if (flagsSection && sameXorgOptionName(o.name, QLatin1String(option)))
            last = &o;
    }
    const QString fix = QStringLiteral("add Option \"%1\" \"true\" to Section \"ServerFlags\" in "
                                       "/etc/X11/xorg.conf.d/10-wardenhouse.conf %2")
                            .arg(QLatin1String(option), kDeployment);
    if (!last)
        return fail(
            id,
            QStringLiteral("no X server configuration file sets %1: %2").arg(QLatin1String(option), danger),
            fix);
    const auto on = xorgBoolean(last->value);
    // A value that xorgBoolean cannot read fails just as an explicit false does.
    if (!on || !*on)
        return fail(id,
                    QStringLiteral("%1 sets %2 to \"%3\": %4")
                        .arg(last->file, QLatin1String(option), last->value, danger),
                    fix);
    return pass(id, QStringLiteral("%1 sets %2").arg(last->file, QLatin1String(option)));
}

bool holdsBreakActions(const QString& options) {
    // The value is split on commas and each item trimmed. Example: "ctrl:nocaps,
    // grab:break_actions" holds it; "grab:break_actions_x" does not.
    for (const QString& o : options.split(QLatin1Char(','))) {
        if (o.trimmed() == QLatin1String("grab:break_actions"))
            return true;
    }
    return false;
}

CheckResult xkbBreakActions(const Machine& m, const std::vector<XorgOption>& options) {
    QStringList where;
    for (const XorgOption& o : options) {
        // XkbOptions counts in any section, not only ServerFlags.
        if (sameXorgOptionName(o.name, QLatin1String("XkbOptions")) && holdsBreakActions(o.value))
            where << o.file;
    }
    // Joining with rootFolder lets the check read the configuration of a tree mounted elsewhere.
    const QString keyboard = QDir(m.env.rootFolder).filePath(QStringLiteral("etc/default/keyboard"));
    if (holdsBreakActions(keyboardDefaultsOptions(keyboard)))
        where << keyboard + QStringLiteral(" (XKBOPTIONS)");
    // The running X server is asked only when the environment has a display. Its options can
    // differ from the files until the server restarts.
    if (m.env.display && holdsBreakActions(m.env.display->xkbOptions()))
        where << QStringLiteral("the X server %1 (setxkbmap -query)").arg(m.env.display->displayName());
    if (!where.isEmpty())
        return fail(
            "xkb.break_actions",
            QStringLiteral("grab:break_actions is set in %1: a key combination breaks the lock "
                           "screen's grab")
                .arg(where.join(QStringLiteral(", "))),
            QStringLiteral("remove grab:break_actions from the XKB options there and restart the X server"));
    // With no display, the pass message says the server was not asked and gives the reason from
    // displayMissing.
    if (!m.env.display)
        return pass("xkb.break_actions",
                    QStringLiteral("grab:break_actions is in no configuration file (the running X server "
                                   "not asked: %1)")
                        .arg(m.env.displayMissing));
    return pass(
        "xkb.break_actions",
        QStringLiteral("grab:break_actions is neither in the configuration files nor on the X server %1")
            .arg(m.env.display->displayName()));
}

CheckResult displayCompositor(const Machine& m) {
    if (!m.env.display)
        return warn("display.compositor", QStringLiteral("cannot be checked: %1").arg(m.env.displayMissing),
                    QStringLiteral("run the check with DISPLAY (and XAUTHORITY) of the kiosk session, e.g. "
                                   "DISPLAY=:0"));
    // compositor() gives a name for whatever owns the compositing manager role, and none when no
    // compositor runs.
    if (const auto owner = m.env.display->compositor())
        return fail(
            "display.compositor",
            QStringLiteral("a compositing manager runs on %1 (%2): it draws the screen and can draw "
                           "over the lock")
                .arg(m.env.display->displayName(), *owner),
            QStringLiteral("start no compositor in the kiosk session (or switch its compositing off)"));
    return pass("display.compositor",
                QStringLiteral("no compositing manager runs on %1").arg(m.env.display->displayName()));
}

} // namespace

std::vector<CheckResult> runSetupCheck(const CheckEnvironment& env) {
    // The Machine is built once, so every check sees the same snapshot of files and processes.
    const Machine m(env);
    const std::vector<XorgOption> xorg = xorgOptions(xorgConfigFiles(env.rootFolder));
    // One result per check, in this fixed order.
    return {configKeys(m),
            configAccess(m),
            passwordDefault(m),
            passwordPlain(m),
            adminTimeout(m),
            dataOwner(m),
            dataModes(m),
            programUserIsolated(m),
            sessionGuard(m),
            guardOom(m),
            serverFlag("xorg.dontvtswitch", "DontVTSwitch",
                       QStringLiteral("Ctrl+Alt+F1 … switch to a console, past the lock"), xorg),
            serverFlag("xorg.dontzap", "DontZap",
                       QStringLiteral("Ctrl+Alt+Backspace may end the X server and the session"), xorg),
            xkbBreakActions(m, xorg),
            displayCompositor(m)};
}

} // namespace wh
