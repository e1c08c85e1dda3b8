#include "config/LoginAttempts.h"

#include "config/Clock.h"
#include "config/ItemFile.h"
#include "config/LogCategories.h"
#include "config/Services.h"

#include <QFile>

#include <algorithm>

namespace wh {

namespace {
// "Failures=N" and "Last=T" (the time of the last failure, milliseconds since the epoch), one a line.
const QByteArray kFailuresKey = QByteArrayLiteral("Failures=");
const QByteArray kLastKey = QByteArrayLiteral("Last=");
// A file larger than this is not ours.
constexpr qint64 kMaxFileSize = 256;
// Far more than anyone types: the count stops here rather than overflow.
constexpr int kMaxFailures = 1000000;
} // namespace

const QString LoginAttempts::kFileName = QStringLiteral("logins.dat");

int LoginDelay::secondsLeft(const Clock& clock) const {
    if (lengthMs <= 0)
        return 0;
    const qint64 left = std::clamp<qint64>(untilMs - clock.now().toMSecsSinceEpoch(), 0, lengthMs);
    return static_cast<int>((left + 999) / 1000);
}

LoginAttempts::LoginAttempts(const Services& ctx) : m_path(ctx.dataFile(kFileName)), m_clock(ctx.clock) {}

int LoginAttempts::delaySeconds(int failures) {
    if (failures < kFreeFailures)
        return 0;
    const int doublings = failures - kFreeFailures;
    // 2^5 is already past the cap.
    return doublings >= 5 ? kMaxDelaySeconds : std::min(kMaxDelaySeconds, 1 << doublings);
}

LoginAttempts::State LoginAttempts::read() const {
    State state;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return state;
    bool haveFailures = false;
    bool haveLast = false;
    State read;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        bool ok = false;
        if (line.startsWith(kFailuresKey)) {
            read.failures = line.mid(kFailuresKey.size()).toInt(&ok);
            haveFailures = ok && read.failures >= 0;
        } else if (line.startsWith(kLastKey)) {
            read.lastMs = line.mid(kLastKey.size()).toLongLong(&ok);
            haveLast = ok;
        }
    }
    // A damaged file counts no failures.
    return haveFailures && haveLast ? read : state;
}

bool LoginAttempts::write(const State& state) const {
    // Mode 0600, as every file of the data folder: a program's account has no business with it.
    QString reason;
    if (writeFileAtomically(m_path,
                            kFailuresKey + QByteArray::number(state.failures) + '\n' + kLastKey +
                                QByteArray::number(state.lastMs) + '\n',
                            &reason))
        return true;
    qCWarning(lcConfig) << "cannot write" << m_path << ":" << reason;
    return false;
}

int LoginAttempts::failures() const {
    return read().failures;
}

LoginDelay LoginAttempts::delay() const {
    const State state = read();
    const qint64 length = qint64{delaySeconds(state.failures)} * 1000;
    return {state.lastMs + length, length};
}

bool LoginAttempts::recordFailure() {
    State state = read();
    state.failures = std::min(state.failures + 1, kMaxFailures);
    state.lastMs = m_clock->now().toMSecsSinceEpoch();
    return write(state);
}

bool LoginAttempts::recordSuccess() {
    return read().failures == 0 || write(State{});
}

} // namespace wh
