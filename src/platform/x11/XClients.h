#pragma once
// The process ids of the X server's clients, as the X-Resource extension reports them (local clients only:
// the server asks the kernel who is at the other end of the socket).

#include <sys/types.h>
#include <vector>

namespace wh::xclients {

// Every client's process id the server knows; empty when the extension is missing.
std::vector<pid_t> clientPids();

} // namespace wh::xclients
