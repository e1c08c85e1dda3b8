#pragma once
// The failed log-ins in a row, the administrator's and the users' alike. They are kept in a small file in
// the data folder, so a restart of the shell does not wipe them: after three failures each further attempt
// waits 1, 2, 4 ... seconds, at most 30, before the prompt takes it. A success starts the count again.

#include <QString>

namespace wh {

class Clock;
struct Services;

// How long the next attempt still has to wait, measured on the given clock.
struct LoginDelay {
    qint64 untilMs = 0;  // when the wait ends (milliseconds since the epoch)
    qint64 lengthMs = 0; // the whole wait: a clock set back never makes it longer than this

    // Whole seconds left, rounded up; 0 when the attempt may go ahead.
    int secondsLeft(const Clock& clock) const;
};

class LoginAttempts {
  public:
    explicit LoginAttempts(const Services& ctx);

    // The file in the data folder that keeps the count.
    static const QString kFileName;
    // Failures that cost no wait yet.
    static constexpr int kFreeFailures = 3;
    static constexpr int kMaxDelaySeconds = 30;
    // The wait before the next attempt after so many failures in a row: 0 up to three, then 1, 2, 4 ... 30.
    static int delaySeconds(int failures);

    // Failures in a row so far; a missing or damaged file counts none.
    int failures() const;
    // The wait before the next attempt, as the file says now.
    LoginDelay delay() const;
    // Counts one more failure and writes it down at once (atomically), before the failure is told.
    // False when the file could not be written (a warning says why).
    bool recordFailure();
    // A log-in that succeeded: the count starts again.
    bool recordSuccess();

  private:
    struct State {
        int failures = 0;
        qint64 lastMs = 0;
    };
    State read() const;
    bool write(const State& state) const;

    QString m_path;
    const Clock* m_clock;
};

} // namespace wh
