/*
 * Suspends the platform's grab when built and resumes it when destroyed, tying the loan to the
 * object's scope.
 */
#include "lock/GrabHandover.h"

#include "platform/Platform.h"

namespace wh {

GrabHandover::GrabHandover(Platform& platform) : m_platform(platform) {
    m_platform.suspendGrab();
}

GrabHandover::~GrabHandover() {
    m_platform.resumeGrab();
}

} // namespace wh
