#pragma once
// Writing an answer to the pty master without ever blocking the simulator:
// a host that stops reading leaves the rest unsent once the run flag drops.
// A pty carries bytes as fast as the host reads them; with a line rate set
// the answers leave no faster than a cable at that rate would carry them.
#include <atomic>
#include <cstddef>
#include <cstdint>

// Sets the master non-blocking; the simulators' reads poll first anyway.
void SimMakeNonBlocking(int fd);
// False when the line is gone or the run flag dropped before all went out.
bool SimWriteAll(int fd, const void* data, size_t size, const std::atomic<bool>& run);

// Bytes a second that every answer is held to (0: as fast as the pty takes
// them; a line of 19200 baud carries 1920, ten bits a byte); with a rate, "line: N bytes sent" is printed at every 4096 bytes, so
// a pilot or a test can tell how far an answer has come.
void SimSetLineRate(int bytesPerSecond);
// Bytes written since the simulator started.
uint64_t SimBytesSent();
