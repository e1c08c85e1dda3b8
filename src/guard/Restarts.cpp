#include "guard/Restarts.h"

#include <algorithm>
#include <sys/wait.h>

namespace wh::guard {

std::string endCause(int waitStatus) {
    if (WIFSIGNALED(waitStatus))
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus));
    if (WIFEXITED(waitStatus))
        return "exit code " + std::to_string(WEXITSTATUS(waitStatus));
    return "ended with status " + std::to_string(waitStatus);
}

int RestartPacer::onDeath(double now, double ranFor) {
    if (ranFor > kWindow)
        m_pause = 0;
    m_deaths.push_back(now);
    while (!m_deaths.empty() && now - m_deaths.front() > kWindow)
        m_deaths.pop_front();
    // The pauses themselves keep deaths apart, so once they have started only a shell that stays up ends
    // them.
    if (m_pause > 0)
        m_pause = std::min(m_pause * 2, kLongestPause);
    else if (static_cast<int>(m_deaths.size()) >= kDeathsBeforePause)
        m_pause = kFirstPause;
    return m_pause;
}

} // namespace wh::guard
