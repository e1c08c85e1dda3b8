/*
 * Gives the monotonic clock as fractional seconds: 3 s and 500000000 ns read 3.5.
 */
#include "guard/Processes.h"

#include <ctime>

namespace wh::guard {

double monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace wh::guard
