#pragma once
// Writing an answer to the pty master without ever blocking the simulator:
// a host that stops reading leaves the rest unsent once the run flag drops.
#include <atomic>
#include <cstddef>

// Sets the master non-blocking; the simulators' reads poll first anyway.
void SimMakeNonBlocking(int fd);
// False when the line is gone or the run flag dropped before all went out.
bool SimWriteAll(int fd, const void* data, size_t size, const std::atomic<bool>& run);
