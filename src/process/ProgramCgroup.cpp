/*
 * Finds the calling process's cgroup v2 folder and creates, fills, signals and removes child
 * cgroups below it through the kernel's plain cgroup files. create() makes the folder and checks
 * that it is empty and writable. A started program calls joinSelf(), usually between fork and
 * exec. members() and signalAll() act on whatever cgroup.procs lists at that moment, and remove()
 * deletes the folder once it is empty. removeStale() sweeps folders whose embedded pid no longer
 * exists.
 */
#include "process/ProgramCgroup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace wh::process {

namespace {

// The folder of the calling process's cgroup in the cgroup v2 hierarchy: its mount point (the unified
// hierarchy, or its mount beside the version 1 ones) joined with the "0::PATH" line of /proc/self/cgroup.
std::string ownCgroupFolder() {
    std::string path;
    {
        std::ifstream in("/proc/self/cgroup");
        std::string line;
        while (std::getline(in, line)) {
            // rfind at position 0 is a prefix test. Only the "0::" line belongs to cgroup v2, and
            // if there are several, the last one wins.
            if (line.rfind("0::", 0) == 0)
                path = line.substr(3);
        }
    }
    // A path containing ".." is refused, so the joined folder cannot climb above the mount point.
    if (path.empty() || path.find("..") != std::string::npos)
        return {};
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        // "ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [TAGS…] - FSTYPE SOURCE SUPEROPTIONS"
        const size_t dash = line.find(" - ");
        // The filesystem type must be exactly "cgroup2"; the trailing blank rules out longer type
        // names that begin the same way.
        if (dash == std::string::npos || line.compare(dash + 3, 8, "cgroup2 ") != 0)
            continue;
        std::istringstream fields(line.substr(0, dash));
        std::string id, parent, device, root, mount;
        // Only a mount of the hierarchy's root is used, because the path from /proc/self/cgroup is
        // relative to that root. For example, mount /sys/fs/cgroup with path /user.slice/a.scope
        // gives /sys/fs/cgroup/user.slice/a.scope.
        if (!(fields >> id >> parent >> device >> root >> mount) || root != "/")
            continue;
        return path == "/" ? mount : mount + path;
    }
    return {};
}

bool writeFile(const std::string& path, const char* text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t n = std::strlen(text);
    const bool ok = write(fd, text, n) == static_cast<ssize_t>(n);
    close(fd);
    return ok;
}

} // namespace

ProgramCgroup::ProgramCgroup(std::string folder)
    : m_folder(std::move(folder)), m_procs(m_folder + "/cgroup.procs") {}

std::optional<ProgramCgroup> ProgramCgroup::create(const std::string& name) {
    const std::string own = ownCgroupFolder();
    if (own.empty() || name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    std::string folder = own + "/" + name;
    // An existing folder of that name is accepted here and then judged by the checks below.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return std::nullopt;
    ProgramCgroup group(std::move(folder));
    // A left-over cgroup of that name that still holds processes is not a fresh one.
    if (!group.members().empty() || access(group.m_procs.c_str(), W_OK) != 0) {
        return std::nullopt;
    }
    return group;
}

void ProgramCgroup::removeStale(const std::string& prefix) {
    const std::string own = ownCgroupFolder();
    if (own.empty() || prefix.empty())
        return;
    DIR* dir = opendir(own.c_str());
    if (!dir)
        return;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind(prefix, 0) != 0)
            continue;
        char* end = nullptr;
        // Given prefix "wh-", the name "wh-1234-7" yields pid 1234, with end pointing at the '-'.
        // The folder is removed only when kill reports ESRCH. A live process, including one that
        // gives EPERM because it belongs to another account, keeps its folder.
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || !end || *end != '-' || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Fails, harmlessly, while a process is still in it.
        std::string path = own;
        path += '/';
        path += name;
        rmdir(path.c_str());
    }
    closedir(dir);
}

bool ProgramCgroup::joinSelf() const {
    const int fd = open(m_procs.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // "0": the writing process itself.
    const bool ok = write(fd, "0", 1) == 1;
    close(fd);
    return ok;
}

std::vector<pid_t> ProgramCgroup::members() const {
    std::vector<pid_t> out;
    std::ifstream in(m_procs);
    long pid = 0;
    // Reading stops at the first token that is not a number. The file holds one pid per line.
    while (in >> pid) {
        if (pid > 0)
            out.push_back(static_cast<pid_t>(pid));
    }
    return out;
}

void ProgramCgroup::signalAll(int signal) const {
    // Writing "1" to cgroup.kill makes the kernel kill every process in the cgroup at once. When
    // that file is absent or the write fails, each pid listed at that moment is signalled on its
    // own.
    if (signal == SIGKILL && writeFile(m_folder + "/cgroup.kill", "1"))
        return;
    for (const pid_t pid : members())
        kill(pid, signal);
}

bool ProgramCgroup::remove() const {
    // ENOENT counts as success because the folder is already gone. Any other failure, such as
    // EBUSY while members remain, returns false.
    return rmdir(m_folder.c_str()) == 0 || errno == ENOENT;
}

} // namespace wh::process
