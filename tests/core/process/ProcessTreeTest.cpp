/*
 * Checks the process helpers against a fixed table and against the running system. descendantsOf
 * follows parent links down from a pid and leaves out zombies, processesOf picks entries by
 * account, and the live overload of descendantsOf finds a freshly forked child. ProgramCgroup is
 * tested end to end: a child joins the group and then leaves its session with setsid, yet stays a
 * member until signalAll ends it. The test expects removal to fail while the group holds a process
 * and to succeed once it is empty, and it skips itself where no writable cgroup v2 exists.
 */
#include "process/ProcessTree.h"
#include "process/ProgramCgroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using wh::process::ProcessInfo;

namespace {

// Takes the vector by value and returns it sorted, so each comparison does not depend on the order
// in which the helpers return pids.
std::vector<pid_t> sorted(std::vector<pid_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(ProcessTree, DescendantsFollowEveryLinkAndLeaveOutZombies) {
    // 1 ─ 10 (shell) ─ 20 ─ 30 ─ 40;  10 ─ 21 (zombie);  1 ─ 50 (another account's);  60's parent is unknown
    const std::vector<ProcessInfo> table = {
        {1, 0, 'S', 0},      {10, 1, 'S', 1000},  {20, 10, 'S', 1000}, {30, 20, 'S', 1001},
        {40, 30, 'R', 1001}, {21, 10, 'Z', 1000}, {50, 1, 'S', 1001},  {60, 999, 'S', 1001},
    };
    // From 10 the walk reaches 20, then 30 and 40 across a change of account, while 21 is left out
    // because of its 'Z' state; 10 itself is not part of the result.
    EXPECT_EQ(sorted(wh::process::descendantsOf(table, 10)), (std::vector<pid_t>{20, 30, 40}));
    EXPECT_EQ(sorted(wh::process::descendantsOf(table, 30)), (std::vector<pid_t>{40}));
    EXPECT_TRUE(wh::process::descendantsOf(table, 40).empty());
    // Matching is by the fourth field alone: 60 counts though its parent 999 is absent from the
    // table, and 50 counts though it hangs off pid 1.
    EXPECT_EQ(sorted(wh::process::processesOf(table, 1001)), (std::vector<pid_t>{30, 40, 50, 60}));
}

TEST(ProcessTree, ReadsTheLiveTable) {
    const pid_t child = fork();
    // The child blocks in pause until the SIGKILL below, so it is alive while the parent reads the
    // table.
    if (child == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    const auto mine = wh::process::descendantsOf(getpid());
    EXPECT_NE(std::find(mine.begin(), mine.end(), child), mine.end());
    // Killing and then reaping the child keeps it from outliving the test or lingering as a
    // zombie.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(ProgramCgroup, HoldsAProcessThatLeftItsSessionAndEndsIt) {
    auto group = wh::process::ProgramCgroup::create("wh-test-" + std::to_string(getpid()));
    if (!group)
        GTEST_SKIP() << "no writable cgroup v2 here";
    const pid_t child = fork();
    if (child == 0) {
        // The child joins before calling setsid, so the test shows that membership survives
        // leaving the session; exit code 3 marks a failed join.
        if (!group->joinSelf())
            _exit(3);
        setsid();
        for (;;)
            pause();
    }
    ASSERT_GT(child, 0);
    // Polls up to 200 times at 5 ms, about one second, because fork returns before the child has
    // joined the group.
    for (int i = 0; i < 200 && group->members().empty(); ++i)
        usleep(5000);
    EXPECT_EQ(group->members(), std::vector<pid_t>{child});
    EXPECT_FALSE(group->remove()) << "a cgroup with a process in it cannot go";
    // signalAll must reach the child although it now sits in a session of its own.
    group->signalAll(SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The group can still list the child for a moment after it has been reaped, so the test waits
    // again before it expects an empty group and a successful remove.
    for (int i = 0; i < 200 && !group->members().empty(); ++i)
        usleep(5000);
    EXPECT_TRUE(group->members().empty());
    EXPECT_TRUE(group->remove());
}
