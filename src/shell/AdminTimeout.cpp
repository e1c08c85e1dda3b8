/*
 * Ends an admin session after a set number of minutes without input from a person. A single-shot
 * timer raises expired, and an application-wide event filter restarts it on such input while it
 * runs. A count of zero or less disables it: no filter is installed and start does nothing.
 */
#include "shell/AdminTimeout.h"

#include "shell/IdleWatcher.h"

#include <QCoreApplication>
#include <QTimer>

namespace wh {

AdminTimeout::AdminTimeout(int minutes, QObject* parent)
    : QObject(parent), m_timer(new QTimer(this)), m_enabled(minutes > 0) {
    m_timer->setObjectName(QStringLiteral("tmrAdminTimeout"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(std::chrono::minutes(m_enabled ? minutes : 0));
    connect(m_timer, &QTimer::timeout, this, &AdminTimeout::expired);
    // Input reaches the application before any window of it: one filter sees it all.
    if (QCoreApplication* app = QCoreApplication::instance(); app && m_enabled)
        app->installEventFilter(this);
}

void AdminTimeout::start() {
    if (m_enabled)
        m_timer->start();
}

void AdminTimeout::stop() {
    m_timer->stop();
}

bool AdminTimeout::isActive() const {
    return m_timer->isActive();
}

void AdminTimeout::setInterval(std::chrono::milliseconds interval) {
    m_timer->setInterval(interval);
}

bool AdminTimeout::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (m_timer->isActive() && isPersonInput(*event))
        m_timer->start();
    // Returning false lets every event reach its target, and a stopped timer is never started by
    // input.
    return false;
}

} // namespace wh
