#include "tools/recorder-sim/line/SimWrite.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

void SimMakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

bool SimWriteAll(int fd, const void* data, size_t size, const std::atomic<bool>& run) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    if (!run) return false;
    const ssize_t n = write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    struct pollfd p {fd, POLLOUT, 0};
    poll(&p, 1, 50);
  }
  return true;
}
