#pragma once
// The processes of the system as /proc shows them at one moment: who is whose child, and whose they are.
// Plain libc, shared by the guard and the shell.

#include <sys/types.h>
#include <vector>

namespace wh::process {

struct ProcessInfo {
    pid_t pid = 0;
    pid_t parent = 0;
    char state = '?'; // 'Z' for a zombie, which only waits to be reaped
    uid_t uid = 0;    // the owner of /proc/PID: its effective user
};

// Every process /proc lists.
std::vector<ProcessInfo> processTable();

// The descendants of a process in the table (zombies left out).
std::vector<pid_t> descendantsOf(const std::vector<ProcessInfo>& table, pid_t ancestor);
// The same, read from /proc now.
std::vector<pid_t> descendantsOf(pid_t ancestor);

// The processes of an account (zombies left out).
std::vector<pid_t> processesOf(const std::vector<ProcessInfo>& table, uid_t uid);

} // namespace wh::process
