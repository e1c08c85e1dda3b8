#include "platform/ProgramLeftovers.h"

#include "process/ProcessTree.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <grp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wh {

namespace {

std::set<pid_t>& toolkitChildren() {
    static std::set<pid_t> pids;
    return pids;
}

} // namespace

void becomeSubreaper() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void markToolkitChild(pid_t pid, bool own) {
    if (own)
        toolkitChildren().insert(pid);
    else
        toolkitChildren().erase(pid);
}

bool reapOrphans(const std::vector<process::ProcessInfo>& table) {
    const pid_t self = ::getpid();
    bool found = false;
    for (const process::ProcessInfo& p : table) {
        if (p.parent != self || toolkitChildren().count(p.pid))
            continue;
        found = true;
        if (p.state == 'Z') {
            siginfo_t info{};
            ::waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOHANG);
        }
    }
    return found;
}

bool reapOrphans() {
    return reapOrphans(process::processTable());
}

ProgramLeftovers::ProgramLeftovers(std::optional<uid_t> programUid) : m_self(::getpid()) {
    // Never the shell's own account nor root's: the guard, the shell and the session run as those.
    if (programUid && *programUid != 0 && *programUid != ::getuid() && *programUid != ::geteuid())
        m_uid = programUid;
    for (const pid_t pid : process::descendantsOf(m_self))
        m_helpers.insert(pid);
    static std::atomic<unsigned> count{0};
    // The first program of this shell clears the empty cgroups of shells before it that were killed.
    if (count == 0)
        process::ProgramCgroup::removeStale("wardenhouse-");
    m_cgroup = process::ProgramCgroup::create("wardenhouse-" + std::to_string(m_self) + "-program-" +
                                              std::to_string(++count));
}

std::vector<pid_t> ProgramLeftovers::find() {
    // One walk of /proc for both: the zombies reaped here stay in the table, and are left out below as the
    // zombies they are.
    const std::vector<process::ProcessInfo> table = process::processTable();
    reapOrphans(table);
    std::set<pid_t> left;
    if (m_cgroup) {
        for (const pid_t pid : m_cgroup->members())
            left.insert(pid);
    }
    for (const pid_t pid : process::descendantsOf(table, m_self)) {
        if (!m_helpers.count(pid))
            left.insert(pid);
    }
    if (m_uid) {
        for (const pid_t pid : process::processesOf(table, *m_uid))
            left.insert(pid);
    }
    // The group: a member that is neither a descendant nor in the cgroup (it cannot be, but cheap to ask).
    if (m_main > 0 && (::kill(-m_main, 0) == 0 || errno == EPERM))
        left.insert(m_main);
    left.erase(m_self);
    // The main process itself, once ended, is a zombie the toolkit reaps: not left.
    std::vector<pid_t> out;
    for (const process::ProcessInfo& p : table) {
        if (left.count(p.pid) && p.state != 'Z')
            out.push_back(p.pid);
    }
    // The cgroup is read after the table: a process that forks and ends over and over has a new id by then,
    // and is left all the same.
    if (m_cgroup) {
        for (const pid_t pid : m_cgroup->members()) {
            if (pid != m_self && std::find(out.begin(), out.end(), pid) == out.end())
                out.push_back(pid);
        }
    }
    return out;
}

namespace {

// Every process of the account at once: kill(-1) from a child that has become that account reaches each of
// its processes in one call, a fork in progress included, which no walk of /proc can promise.
void signalAccount(uid_t uid, int sig) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(uid) == 0)
            ::kill(-1, sig);
        ::_exit(0);
    }
    if (child > 0) {
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED);
    }
}

} // namespace

void ProgramLeftovers::signal(int sig) {
    if (m_cgroup)
        m_cgroup->signalAll(sig);
    if (m_main > 0)
        ::kill(-m_main, sig);
    if (m_uid)
        signalAccount(*m_uid, sig);
    for (const pid_t pid : find()) {
        // Its group as well: a child forked meanwhile is still in it.
        if (const pid_t group = ::getpgid(pid); group > 1 && group != ::getpgid(m_self))
            ::kill(-group, sig);
        ::kill(pid, sig);
    }
}

QString ProgramLeftovers::describe(const std::vector<pid_t>& pids) {
    QStringList parts;
    for (const pid_t pid : pids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                                      : QStringLiteral("?");
        parts << QStringLiteral("%1 (%2)").arg(pid).arg(name);
    }
    return parts.join(QStringLiteral(", "));
}

void ProgramLeftovers::release() {
    if (m_cgroup)
        m_cgroup->remove();
}

} // namespace wh
