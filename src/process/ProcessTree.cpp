/*
 * Reads /proc into a flat table of pid, parent, state and owner, then answers ancestry and
 * ownership questions from that one snapshot. The functions that take a table let several
 * questions share one read, so their answers agree. A process that ends between readdir and the
 * read of its stat file is left out.
 */
#include "process/ProcessTree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>

namespace wh::process {

namespace {

// Parent and state from /proc/PID/stat: "PID (COMM) S PPID …", where COMM may hold blanks and parentheses,
// so the fields are read after the last ')'.
bool readStat(pid_t pid, ProcessInfo& entry) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    // The "e" in the mode is glibc's close-on-exec flag, so a child started meanwhile does not
    // inherit the file.
    FILE* f = std::fopen(path, "re");
    if (!f)
        return false;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The search starts from the last ')' because COMM may itself contain one. For "42 (a) b) S 1
    // …", parsing starts at " S 1", which gives state S and parent 1.
    const char* close = std::strrchr(buf, ')');
    if (!close)
        return false;
    char state = '?';
    int parent = 0;
    if (std::sscanf(close + 1, " %c %d", &state, &parent) != 2)
        return false;
    entry.pid = pid;
    entry.parent = parent;
    entry.state = state;
    // The owner is taken from the /proc/PID directory rather than from the stat file.
    std::snprintf(path, sizeof path, "/proc/%d", static_cast<int>(pid));
    struct stat st {};
    if (stat(path, &st) != 0)
        return false;
    entry.uid = st.st_uid;
    return true;
}

} // namespace

std::vector<ProcessInfo> processTable() {
    std::vector<ProcessInfo> out;
    if (DIR* dir = opendir("/proc")) {
        while (const dirent* e = readdir(dir)) {
            char* end = nullptr;
            const long pid = std::strtol(e->d_name, &end, 10);
            ProcessInfo entry;
            // Entries that are not wholly digits, such as "self" or "12abc", fail this test and
            // are skipped.
            if (pid > 0 && end && *end == '\0' && readStat(static_cast<pid_t>(pid), entry))
                out.push_back(entry);
        }
        closedir(dir);
    }
    return out;
}

std::vector<pid_t> descendantsOf(const std::vector<ProcessInfo>& table, pid_t ancestor) {
    std::map<pid_t, pid_t> parents;
    for (const ProcessInfo& p : table)
        parents.emplace(p.pid, p.parent);
    std::vector<pid_t> out;
    for (const ProcessInfo& p : table) {
        // A zombie is still in the parents map, so a live process under a zombie is still found
        // through it.
        if (p.state == 'Z')
            continue;
        // Walk up the parent links; a chain that reaches the ancestor makes a descendant.
        pid_t up = p.parent;
        // The walk starts at the parent, so the ancestor itself is never listed. It stops at 0,
        // the parent of the first process, and after 4096 steps should the links form a cycle. For
        // ancestor 100 and process 300 → 200 → 100, the second step finds it.
        for (int depth = 0; up > 0 && depth < 4096; ++depth) {
            if (up == ancestor) {
                out.push_back(p.pid);
                break;
            }
            const auto it = parents.find(up);
            // A parent missing from the table ends the chain, so a process whose parent has
            // already exited is not counted.
            if (it == parents.end())
                break;
            up = it->second;
        }
    }
    return out;
}

std::vector<pid_t> descendantsOf(pid_t ancestor) {
    return descendantsOf(processTable(), ancestor);
}

std::vector<pid_t> processesOf(const std::vector<ProcessInfo>& table, uid_t uid) {
    std::vector<pid_t> out;
    for (const ProcessInfo& p : table) {
        if (p.uid == uid && p.state != 'Z')
            out.push_back(p.pid);
    }
    return out;
}

} // namespace wh::process
