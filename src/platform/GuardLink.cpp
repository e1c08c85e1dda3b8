#include "platform/GuardLink.h"

#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace wh::guardlink {

namespace {

struct Link {
    bool taken = false;
    int fd = -1;
    unsigned long cover = 0;
    std::string cause;
};

Link& link() {
    static Link l;
    return l;
}

} // namespace

void take() {
    Link& l = link();
    if (l.taken)
        return;
    l.taken = true;
    if (const char* fd = std::getenv("WARDENHOUSE_GUARD_FD")) {
        char* end = nullptr;
        const long n = std::strtol(fd, &end, 10);
        // Only a descriptor that is open counts; the programs started later must not inherit it.
        if (end != fd && *end == '\0' && n > 2 && n < 65536 &&
            fcntl(static_cast<int>(n), F_SETFD, FD_CLOEXEC) == 0) {
            l.fd = static_cast<int>(n);
            // A guard that stopped reading must not stop the shell: a word that does not fit is dropped.
            fcntl(l.fd, F_SETFL, fcntl(l.fd, F_GETFL) | O_NONBLOCK);
        }
        unsetenv("WARDENHOUSE_GUARD_FD");
    }
    if (const char* cover = std::getenv("WARDENHOUSE_GUARD_COVER")) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(cover, &end, 10);
        if (end != cover && *end == '\0')
            l.cover = id;
        unsetenv("WARDENHOUSE_GUARD_COVER");
    }
    if (const char* cause = std::getenv("WARDENHOUSE_RESTARTED_AFTER")) {
        l.cause = cause;
        unsetenv("WARDENHOUSE_RESTARTED_AFTER");
    }
}

bool present() {
    take();
    return link().fd >= 0;
}

void say(const char* word) {
    take();
    const int fd = link().fd;
    if (fd < 0)
        return;
    const std::string line = std::string(word) + '\n';
    // Shorter than the pipe's atomic size: one write, whole or not at all.
    while (write(fd, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

unsigned long coverWindow() {
    take();
    return link().fd >= 0 ? link().cover : 0;
}

void startHeartbeat(QObject* owner) {
    if (!present() || !owner)
        return;
    auto* timer = new QTimer(owner);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, [] { say("alive"); });
    timer->start();
    say("alive");
}

QString restartCause() {
    take();
    return QString::fromLocal8Bit(link().cause.c_str());
}

} // namespace wh::guardlink
