#pragma once
// Injectable time: the log's timestamps, the clock label, the idle timer and the auto-load date line
// all ask a Clock, so tests can set the time.

#include <QDateTime>

namespace wh {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local time
};

class SystemClock final : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace wh
