#pragma once
// Everything a started program may leave running when its main process ends: the processes of its cgroup
// (when one could be made), of its process group, the descendants of the shell that were not there before
// it started (the shell is a child subreaper, so orphans of a program in a new session, or of one that
// forked twice, come back to it), and with a dedicated ProgramUser (the shell running as root) every process
// of that account.

#include "process/ProcessTree.h"
#include "process/ProgramCgroup.h"

#include <QString>

#include <optional>
#include <set>
#include <sys/types.h>
#include <vector>

namespace wh {

// Makes the calling process a child subreaper (once, early): orphans of its programs re-parent to it.
void becomeSubreaper();
// A child the toolkit started and will reap itself (own true from its start until its end is reported), which
// reapOrphans() must leave alone.
void markToolkitChild(pid_t pid, bool own);
// Reaps every ended child of the calling process that is not the toolkit's: the orphans that came back to
// the subreaper. The table is one read of /proc a moment ago; without it, /proc is read now. True when the
// table held any such child, ended or still running: a child of one that ended just then may have come back
// after the table was read, so only a table with none of them says that nothing is left to reap.
bool reapOrphans(const std::vector<process::ProcessInfo>& table);
bool reapOrphans();

class ProgramLeftovers {
  public:
    // Taken just before the program starts: the shell's descendants now are its own helpers, never ended
    // here. programUid: the account every process of which is the program's (none: the shell's own account,
    // root, or no ProgramUser).
    explicit ProgramLeftovers(std::optional<uid_t> programUid);

    // The cgroup the program is started in, or null when none could be made.
    const process::ProgramCgroup* cgroup() const { return m_cgroup ? &*m_cgroup : nullptr; }
    // The program's main process, once started: it leads its own group, and the toolkit reaps it.
    void setMain(pid_t pid) { m_main = pid; }
    pid_t main() const { return m_main; }

    // The processes left now (never the shell itself). Zombies re-parented to the shell are reaped on the
    // way.
    std::vector<pid_t> find();
    // Sends the signal to every process left, to the program's group and, for SIGKILL, to the whole cgroup.
    void signal(int sig);
    // "PID (NAME)" for each process given, for a warning.
    static QString describe(const std::vector<pid_t>& pids);
    // Removes the cgroup once it is empty (at the end).
    void release();

  private:
    std::optional<process::ProgramCgroup> m_cgroup;
    std::set<pid_t> m_helpers;
    std::optional<uid_t> m_uid;
    pid_t m_self = 0;
    pid_t m_main = 0;
};

} // namespace wh
