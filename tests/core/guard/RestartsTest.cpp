// The guard's decisions after a shell death: the cause as the log shows it, and the pauses before restarts.

#include "guard/Restarts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using wh::guard::endCause;
using wh::guard::RestartPacer;

namespace {
// The wait status of a real child that ends as the function says.
template <typename End> int statusOf(End end) {
    const pid_t pid = fork();
    if (pid == 0) {
        end();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}
} // namespace

TEST(GuardEndCause, ReadsTheWaitStatus) {
    EXPECT_EQ(endCause(statusOf([] { _exit(3); })), "exit code 3");
    EXPECT_EQ(endCause(statusOf([] { _exit(0); })), "exit code 0");
    EXPECT_EQ(endCause(statusOf([] { raise(SIGKILL); })), "killed by signal 9");
    EXPECT_EQ(endCause(statusOf([] {
                  signal(SIGSEGV, SIG_DFL);
                  raise(SIGSEGV);
              })),
              "killed by signal 11");
}

TEST(GuardRestartPacer, PausesGrowWhileTheShellKeepsDying) {
    struct Death {
        double at, ranFor;
        int pause;
    };
    // Each case: the deaths in order and the pause answered to each.
    const std::vector<std::vector<Death>> cases = {
        // Two quick deaths: no pause; the third within 30 s starts them, and they double up to 60 s.
        {{0, 1, 0},
         {1, 1, 0},
         {2, 1, 2},
         {5, 1, 4},
         {10, 1, 8},
         {19, 1, 16},
         {36, 1, 32},
         {69, 1, 60},
         {130, 1, 60}},
        // Deaths far apart never pause.
        {{0, 40, 0}, {31, 31, 0}, {62, 31, 0}, {93, 31, 0}},
        // Three deaths in 30 s pause even when each shell ran a while.
        {{0, 10, 0}, {12, 12, 0}, {24, 12, 2}},
        // A shell that stays up longer than the window ends the pauses.
        {{0, 1, 0}, {1, 1, 0}, {2, 1, 2}, {5, 1, 4}, {50, 41, 0}, {51, 1, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        RestartPacer pacer;
        for (size_t i = 0; i < cases[c].size(); ++i) {
            const Death& d = cases[c][i];
            EXPECT_EQ(pacer.onDeath(d.at, d.ranFor), d.pause) << "case " << c << ", death " << i;
        }
    }
}
