#pragma once
// A cgroup (version 2) of its own for one started program, made below the shell's own cgroup when that one is
// writable (root, or a cgroup delegated to the kiosk account). Whatever the program starts stays in it, also
// a process in a new session or one that forked twice, and the whole cgroup can be ended at once, also
// processes of another account (cgroup.kill asks no permission of the processes).

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wh::process {

class ProgramCgroup {
  public:
    // A new, empty cgroup named name below the calling process's own; empty when there is no cgroup v2 or
    // it is not writable.
    static std::optional<ProgramCgroup> create(const std::string& name);

    // Removes the empty cgroups named prefix + PID + "-…" beside those create() makes whose PID has ended
    // (the cgroups of a shell that was killed).
    static void removeStale(const std::string& prefix);

    const std::string& folder() const { return m_folder; }
    // Moves the calling process into the cgroup. Safe between fork and exec (open and write only).
    bool joinSelf() const;
    // The processes in it now.
    std::vector<pid_t> members() const;
    // Sends the signal to every process in it; SIGKILL goes through cgroup.kill where the kernel has it.
    void signalAll(int signal) const;
    // Removes the cgroup once it is empty; false while a process is still in it.
    bool remove() const;

  private:
    explicit ProgramCgroup(std::string folder);
    std::string m_folder;
    std::string m_procs; // folder + "/cgroup.procs", ready for joinSelf()
};

} // namespace wh::process
