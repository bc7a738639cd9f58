#pragma once
// When the host's side wrote to its line. A cable carries a byte from the
// moment the host's port takes it; the relay reads a pseudo-terminal only
// after the system has passed the bytes on (a kernel worker, then the relay's
// thread woken), a delay a cable does not have. The bench's own write() sees
// every write of the process (the library's too) and notes those to the host's
// line, so the relay starts the line at the write.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// From now on writes to this device (the host's side of the line) are noted.
bool WatchHostWrites(const std::string& device);

struct SHostWrite {
  std::chrono::steady_clock::time_point at;
  size_t bytes;
};
// The writes noted for the next `bytes` bytes read from the line, oldest
// first; fewer bytes when not all were noted (the rest came unnoticed).
std::vector<SHostWrite> TakeHostWrites(size_t bytes);
