#include "shell/IdleWatcher.h"

#include "config/Clock.h"
#include "config/Settings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <limits>

namespace wh {

namespace {
// The minute a time falls in, as the clock shows it.
QDateTime clockMinute(const QDateTime& t) {
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}
} // namespace

bool isPersonInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        return event.spontaneous();
    default:
        return false;
    }
}

IdleWatcher::IdleWatcher(const Settings& settings, const Clock* clock, QObject* parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("tmrSS"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &IdleWatcher::tick);
}

void IdleWatcher::start() {
    if (!m_finished)
        m_timer->start();
}

void IdleWatcher::stop() {
    m_timer->stop();
}

bool IdleWatcher::isActive() const {
    return m_timer->isActive();
}

void IdleWatcher::finish() {
    m_finished = true;
    m_timer->stop();
}

void IdleWatcher::watchInputOutside(const QWidget* home) {
    m_home = home;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool IdleWatcher::eventFilter(QObject* watched, QEvent* event) {
    // While the count stands still (a saver or a program runs; their end starts it anew) input is theirs.
    if (!isPersonInput(*event) || !m_home || !m_timer->isActive())
        return false;
    // The input reaches the window first, then its widget; either tells where it happened.
    bool home = false;
    if (watched->isWidgetType())
        home = static_cast<const QWidget*>(watched)->window() == m_home;
    else if (watched->isWindowType())
        home = static_cast<const QWindow*>(watched) == m_home->windowHandle();
    else
        return false;
    if (!home)
        reset();
    return false;
}

QDateTime IdleWatcher::now() const {
    return m_clock ? m_clock->now() : QDateTime::currentDateTime();
}

void IdleWatcher::setShownMinute(const QDateTime& time) {
    m_shownMinute = clockMinute(time);
}

void IdleWatcher::tick() {
    QPointer<IdleWatcher> guard(this);
    // The idle count stops at its maximum instead of wrapping.
    if (m_idleSeconds < std::numeric_limits<qint16>::max())
        ++m_idleSeconds;
    // A delay that is not a number is never reached, nor is one of 0 or less (the count is 1 at least).
    const std::optional<double> delay = m_settings.screenSaverDelay();
    if (delay && m_idleSeconds == *delay) {
        const QString saver = m_settings.screenSaverPath();
        if (saver.size() < 3 || saver == QLatin1String("(None)"))
            m_idleSeconds = 0;
        else
            emit saverDue(saver);
        if (!guard || m_finished)
            return;
    }
    // The clock follows each full minute; a tick that came just too late for second 00 (the timer is not
    // tied to the wall clock) still brings the new minute.
    const QDateTime t = now();
    if (t.time().second() == 0 || clockMinute(t) != m_shownMinute)
        emit minuteChanged();
}

} // namespace wh
