#pragma once
// Counts files renamed into a folder: an atomic save renames its temp file
// onto the target once, so this counts saves. The kernel queues the events as
// the renames happen; nothing is waited for.
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

namespace mvtest {

class RenameWatch {
 public:
  explicit RenameWatch(const std::string& hostFolder) {
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0) inotify_add_watch(m_fd, hostFolder.c_str(), IN_MOVED_TO | IN_CREATE);
  }
  ~RenameWatch() {
    if (m_fd >= 0) close(m_fd);
  }
  RenameWatch(const RenameWatch&) = delete;
  RenameWatch& operator=(const RenameWatch&) = delete;

  // Renames onto name since the watch began or since the last call; -1 when
  // the folder cannot be watched.
  int Count(const std::string& name) {
    if (m_fd < 0) return -1;
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t length = read(m_fd, buffer, sizeof buffer);
      if (length <= 0) break;
      for (const char* p = buffer; p < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if ((event->mask & IN_MOVED_TO) && event->len && name == event->name) ++count;
        p += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  int m_fd = -1;
};

}  // namespace mvtest
