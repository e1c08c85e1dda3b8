#pragma once
// The guard's view of the processes below it. The guard is a child subreaper, so whatever the shell or its
// programs leave behind (a program in a session of its own, a daemon that forked twice) is re-parented to
// the guard instead of leaving the tree: "everything the shell started" is every descendant of the guard.

#include "process/ProcessTree.h"

namespace wh::guard {

// The descendants of a process that have not ended yet, read from /proc at one moment (zombies, which
// only wait to be reaped, are left out).
using process::descendantsOf;

// Seconds on the monotonic clock.
double monotonicNow();

} // namespace wh::guard
