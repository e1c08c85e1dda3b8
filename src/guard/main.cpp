// wardenhouse-guard: what the kiosk's X session runs. It covers the screen, starts the shell (wardenhouse)
// as its child and watches it: when the shell ends for any reason but the administrator's Exit, the cover
// goes on top and takes the keyboard and pointer, everything the shell started is ended, and a new shell
// starts (after a growing pause when it keeps dying). It links Xlib and libc only, so that a fault of the
// toolkit cannot take it down with the shell.
//
// The shell talks back through a pipe whose descriptor it finds in WARDENHOUSE_GUARD_FD, one word a line:
//   ready   its own cover is mapped and about to grab: the guard lets go of its grabs
//   exit    it is ending by the administrator's Exit (or the sandbox's power request): when it then exits
//           with code 0, the guard ends too
//   alive   its event loop runs (once a second): a shell that says nothing for kSilence seconds (stopped,
//           or hung) is treated as dead, killed with everything it started, and started again
// A restarted shell finds the end of the one before in WARDENHOUSE_RESTARTED_AFTER ("killed by signal 9",
// "exit code 3") and records it in the event log.

#include "guard/Cover.h"
#include "guard/Processes.h"
#include "guard/Restarts.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace wh::guard;

// The shell: WARDENHOUSE_SHELL when set (tests), else "wardenhouse" beside the guard's own executable.
std::string shellProgram() {
    if (const char* named = std::getenv("WARDENHOUSE_SHELL"); named && *named)
        return named;
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + "/wardenhouse";
}

void guardLog(const std::string& message) {
    std::fprintf(stderr, "wardenhouse-guard: %s\n", message.c_str());
}

class Guard {
  public:
    Guard(std::string program, std::vector<std::string> args)
        : m_program(std::move(program)), m_args(std::move(args)) {}

    int run();

  private:
    void startShell();
    void onShellEnded(int status);
    // Reaps every child that has ended (the shell, and the orphans re-parented to the guard).
    void reapChildren();
    void readChannel();
    void closeChannel();
    // Signals every descendant until none is left: first the given signal, then, after the grace period
    // (seconds), SIGKILL for kKillWait seconds more. SIGKILL goes to every process found on each round, so
    // a child forked meanwhile is caught on the next one. False when some process outlived it all.
    bool endDescendants(int signal, double grace);
    static constexpr double kKillWait = 5.0;
    // The longest silence of a running shell. The shell's event loop can be held up for a while by work
    // done on it: converting a damaged picture gives up after 10 s. A modal dialog keeps the loop running.
    static constexpr double kSilence = 15.0;
    // A shell that has not said "alive" yet is still starting (fonts, the first paint): it gets longer.
    static constexpr double kFirstSilence = 30.0;
    void checkAlive();
    void grabHard(double seconds);
    // Fail closed: the cover goes on top and takes the keyboard and pointer (retrying for a moment).
    void coverNow();
    int pollTimeout() const;

    std::string m_program;
    std::vector<std::string> m_args;
    Cover m_cover;
    RestartPacer m_pacer;
    int m_signals = -1;
    pid_t m_shell = 0;
    double m_startedAt = 0;
    double m_lastAlive = -1;     // when the shell last said "alive", -1 before it first did
    bool m_unresponsive = false; // the shell was killed for its silence
    int m_channel = -1;
    std::string m_received;
    bool m_exitSaid = false;
    bool m_wantGrab = true;
    bool m_shellEnded = false;
    int m_shellStatus = 0;
    double m_restartAt = -1; // a restart waiting, or -1
    std::string m_cause;     // the last shell's end, for the next one to record
    bool m_quit = false;
    int m_exitCode = 0;
};

int Guard::run() {
    // Orphans of the shell's programs come to the guard, which ends and reaps them.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        guardLog(std::string("cannot become a child subreaper: ") + std::strerror(errno));
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    m_signals = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (m_signals < 0) {
        guardLog(std::string("cannot watch signals: ") + std::strerror(errno));
        return 1;
    }
    if (!m_cover.open())
        return 1;
    m_cover.tryGrab();
    // Once the grabs are asked for: until the shell's own cover is up, the lock screen as last built.
    m_cover.showStartupPicture();
    startShell();

    while (!m_quit) {
        pollfd fds[3] = {{m_cover.connectionFd(), POLLIN, 0}, {m_signals, POLLIN, 0}, {m_channel, POLLIN, 0}};
        const int count = m_channel >= 0 ? 3 : 2;
        if (poll(fds, count, pollTimeout()) < 0 && errno != EINTR) {
            guardLog(std::string("poll failed: ") + std::strerror(errno));
            break;
        }
        m_cover.processEvents();
        signalfd_siginfo info{};
        while (read(m_signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            if (info.ssi_signo == SIGCHLD)
                continue;
            // The session is logging out: the shell and everything it started end with the guard.
            guardLog("ending the session (signal " + std::to_string(info.ssi_signo) + ")");
            m_quit = true;
        }
        if (m_quit)
            break;
        if (m_channel >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            readChannel();
        reapChildren();
        checkAlive();
        if (m_shellEnded) {
            m_shellEnded = false;
            onShellEnded(m_shellStatus);
            continue;
        }
        if (m_wantGrab && !m_cover.grabbed())
            m_cover.tryGrab();
        if (m_restartAt >= 0) {
            const double left = m_restartAt - monotonicNow();
            if (left <= 0) {
                m_cover.setNotice({});
                startShell();
            } else {
                m_cover.setNotice("Wardenhouse stopped unexpectedly. Restarting in " +
                                  std::to_string(static_cast<int>(std::ceil(left))) + " s.");
            }
        }
    }
    endDescendants(SIGTERM, 2.0);
    return m_exitCode;
}

int Guard::pollTimeout() const {
    if (m_wantGrab && !m_cover.grabbed())
        return 5;
    if (m_restartAt >= 0) {
        // Wake at the next whole second of the countdown.
        const double left = m_restartAt - monotonicNow();
        return std::max(1, static_cast<int>((left - std::floor(left)) * 1000) + 1);
    }
    if (m_shell > 0) {
        // Wake when the shell's silence would have lasted too long.
        const double silent = m_lastAlive < 0 ? m_startedAt + kFirstSilence : m_lastAlive + kSilence;
        return std::max(1, static_cast<int>((silent - monotonicNow()) * 1000) + 1);
    }
    return -1;
}

void Guard::checkAlive() {
    if (m_shell <= 0 || m_unresponsive)
        return;
    const double now = monotonicNow();
    const double silentSince = m_lastAlive < 0 ? m_startedAt : m_lastAlive;
    if (now - silentSince < (m_lastAlive < 0 ? kFirstSilence : kSilence))
        return;
    // Stopped or hung: its windows stay on screen, but nothing answers. The cover goes on top first; the
    // kill works on a stopped process, and its end is handled as any other death.
    guardLog("the shell has not answered for " + std::to_string(static_cast<int>(now - silentSince)) +
             " s; ending it");
    m_unresponsive = true;
    m_cover.raise();
    m_wantGrab = true;
    m_cover.tryGrab();
    kill(m_shell, SIGKILL);
}

void Guard::startShell() {
    m_restartAt = -1;
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
        guardLog(std::string("cannot create the channel to the shell: ") + std::strerror(errno));
    const pid_t guard = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The shell leads a process group of its own and dies with the guard.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != guard)
            _exit(1);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (fds[1] >= 0) {
            fcntl(fds[1], F_SETFD, 0);
            setenv("WARDENHOUSE_GUARD_FD", std::to_string(fds[1]).c_str(), 1);
        }
        // The shell keeps this window directly beneath its lock screen, so that a window the window manager
        // stacks above its own (a prompt, a program) is not left beneath the guard's cover.
        setenv("WARDENHOUSE_GUARD_COVER", std::to_string(m_cover.window()).c_str(), 1);
        if (m_cause.empty())
            unsetenv("WARDENHOUSE_RESTARTED_AFTER");
        else
            setenv("WARDENHOUSE_RESTARTED_AFTER", m_cause.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(m_program.data());
        for (std::string& a : m_args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(m_program.c_str(), argv.data());
        std::fprintf(stderr, "wardenhouse-guard: cannot start %s: %s\n", m_program.c_str(),
                     std::strerror(errno));
        _exit(127);
    }
    if (fds[1] >= 0)
        close(fds[1]);
    m_channel = fds[0];
    if (m_channel >= 0)
        fcntl(m_channel, F_SETFL, O_NONBLOCK);
    m_received.clear();
    m_exitSaid = false;
    m_unresponsive = false;
    m_lastAlive = -1;
    m_startedAt = monotonicNow();
    if (pid < 0) {
        guardLog(std::string("cannot start the shell: ") + std::strerror(errno));
        closeChannel();
        m_shell = 0;
        m_shellStatus = 127 << 8;
        m_shellEnded = true;
        return;
    }
    setpgid(pid, pid);
    m_shell = pid;
}

void Guard::reapChildren() {
    int status = 0;
    pid_t pid = 0;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        if (pid == m_shell) {
            m_shell = 0;
            m_shellEnded = true;
            m_shellStatus = status;
        }
    }
}

void Guard::readChannel() {
    char buf[256];
    for (;;) {
        const ssize_t n = read(m_channel, buf, sizeof buf);
        if (n > 0) {
            m_received.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            closeChannel();
            // The shell's end of the pipe closes with its X connection, a moment before the guard can reap
            // it: unless it said it exits, the cover takes the keyboard and pointer now, not after the reap.
            if (n == 0 && !m_exitSaid && m_shell > 0)
                coverNow();
        }
        break;
    }
    size_t end = 0;
    while ((end = m_received.find('\n')) != std::string::npos) {
        const std::string line = m_received.substr(0, end);
        m_received.erase(0, end + 1);
        if (line == "ready" && m_shell > 0) {
            // The shell's cover is up and its grabs are next: the shorter this gap, the better.
            m_wantGrab = false;
            m_cover.releaseGrabs();
            // The shell's cover shows the start-up picture from here; beneath its windows, the guard's
            // stays black (an admin screen over a picture of the lock screen would mislead).
            m_cover.dropPicture();
        } else if (line == "exit") {
            m_exitSaid = true;
        } else if (line == "alive") {
            m_lastAlive = monotonicNow();
        }
    }
    if (m_received.size() > 1024)
        m_received.clear();
}

void Guard::closeChannel() {
    if (m_channel >= 0)
        close(m_channel);
    m_channel = -1;
}

void Guard::grabHard(double seconds) {
    const double deadline = monotonicNow() + seconds;
    while (!m_cover.tryGrab() && monotonicNow() < deadline)
        poll(nullptr, 0, 2);
}

bool Guard::endDescendants(int signal, double grace) {
    std::set<pid_t> signalled;
    double deadline = monotonicNow() + grace;
    for (;;) {
        reapChildren();
        const std::vector<pid_t> left = descendantsOf(getpid());
        if (left.empty())
            return true;
        if (signal != SIGKILL && monotonicNow() >= deadline) {
            signal = SIGKILL;
            deadline = monotonicNow() + kKillWait;
        } else if (signal == SIGKILL && monotonicNow() >= deadline) {
            guardLog(std::to_string(left.size()) + " processes did not end");
            return false;
        }
        for (const pid_t pid : left) {
            if (signal == SIGKILL || signalled.insert(pid).second)
                kill(pid, signal);
        }
        poll(nullptr, 0, 5);
    }
}

void Guard::coverNow() {
    m_cover.raise();
    m_wantGrab = true;
    grabHard(0.1);
}

void Guard::onShellEnded(int status) {
    // What the shell wrote before it ended is in the pipe by now, even when its end was noticed first.
    if (m_channel >= 0)
        readChannel();
    closeChannel();
    const std::string cause = m_unresponsive ? std::string("not responding") : endCause(status);
    if (m_exitSaid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // The administrator's Exit: whatever is left goes, and the session ends with the guard.
        m_quit = true;
        m_exitCode = 0;
        return;
    }
    // Fail closed: the cover is on top and holds the keyboard and pointer before anything else happens.
    // A grab still held by a program of the dead shell only goes with that program, so the grabs are
    // retried while the programs end.
    coverNow();
    endDescendants(SIGKILL, kKillWait);
    grabHard(0.5);
    guardLog("the shell ended (" + cause + "); starting it again");
    m_cause = cause;
    const double now = monotonicNow();
    const int pause = m_pacer.onDeath(now, now - m_startedAt);
    if (pause == 0) {
        startShell();
        return;
    }
    m_restartAt = now + pause;
    guardLog("the shell keeps ending; next start in " + std::to_string(pause) + " s");
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string program = shellProgram();
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        // Questions about the program are the shell's to answer, once.
        if (a == "--help" || a == "-h" || a == "--version") {
            argv[0] = const_cast<char*>(program.c_str());
            execv(program.c_str(), argv);
            std::fprintf(stderr, "wardenhouse-guard: cannot start %s: %s\n", program.c_str(),
                         std::strerror(errno));
            return 127;
        }
    }
    unsetenv("WARDENHOUSE_SHELL");
    Guard guard(program, std::move(args));
    return guard.run();
}
