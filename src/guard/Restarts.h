#pragma once
// What the guard decides when the shell has ended: how the end reads in the event log, and how long to wait
// before the next start. Plain logic, no X and no processes, so that it can be tested alone.

#include <deque>
#include <string>

namespace wh::guard {

// "exit code 3", "killed by signal 9" (a wait status as waitpid gives it).
std::string endCause(int waitStatus);

// Deaths of the shell over time: a shell that keeps dying is started again after a growing pause, so that a
// fault at start-up does not spin. Times are seconds on a monotonic clock.
class RestartPacer {
  public:
    // Three deaths within this many seconds start the pauses.
    static constexpr double kWindow = 30.0;
    static constexpr int kDeathsBeforePause = 3;
    static constexpr int kFirstPause = 2;
    static constexpr int kLongestPause = 60;

    // Records a death at the given time, of a shell that ran for ranFor seconds, and answers the pause
    // before the next start in whole seconds (0: at once). Once they start, the pauses double (2, 4, 8 …
    // 60) at each death until a shell runs longer than the window.
    int onDeath(double now, double ranFor);

  private:
    std::deque<double> m_deaths;
    int m_pause = 0; // the last pause given, 0 while the deaths are few
};

} // namespace wh::guard
