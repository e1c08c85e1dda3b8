#include "guard/Processes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>

namespace wh::guard {

namespace {

struct ProcEntry {
    pid_t parent = 0;
    char state = '?';
};

// Parent and state from /proc/PID/stat: "PID (COMM) S PPID …", where COMM may hold blanks and parentheses,
// so the fields are read after the last ')'.
bool readStat(pid_t pid, ProcEntry& entry) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "re");
    if (!f)
        return false;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* close = std::strrchr(buf, ')');
    if (!close)
        return false;
    char state = '?';
    int parent = 0;
    if (std::sscanf(close + 1, " %c %d", &state, &parent) != 2)
        return false;
    entry.parent = parent;
    entry.state = state;
    return true;
}

} // namespace

std::vector<pid_t> descendantsOf(pid_t ancestor) {
    std::map<pid_t, ProcEntry> all;
    if (DIR* dir = opendir("/proc")) {
        while (const dirent* e = readdir(dir)) {
            char* end = nullptr;
            const long pid = std::strtol(e->d_name, &end, 10);
            ProcEntry entry;
            if (pid > 0 && end && *end == '\0' && readStat(static_cast<pid_t>(pid), entry))
                all.emplace(static_cast<pid_t>(pid), entry);
        }
        closedir(dir);
    }
    std::vector<pid_t> out;
    for (const auto& [pid, entry] : all) {
        if (entry.state == 'Z')
            continue;
        // Walk up the parent links; a chain that reaches the ancestor makes a descendant.
        pid_t up = entry.parent;
        for (int depth = 0; up > 0 && depth < 4096; ++depth) {
            if (up == ancestor) {
                out.push_back(pid);
                break;
            }
            const auto it = all.find(up);
            if (it == all.end())
                break;
            up = it->second.parent;
        }
    }
    return out;
}

double monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace wh::guard
