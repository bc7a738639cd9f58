/*
 * Maps an existing file as a 32-bit atomic counter shared between processes, and keeps the mapping
 * named by the environment for the life of the process.
 */
#include "platform/os/thread/tick_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {

static_assert(std::atomic<uint32_t>::is_always_lock_free, "a counter shared between processes takes no lock");

std::atomic<uint32_t>* MapTickFile(const char* path) {
  const int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // MAP_SHARED makes other processes' writes visible here; the mapping outlives the descriptor
  // closed next.
  void* page = ::mmap(nullptr, kTickFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  return page == MAP_FAILED ? nullptr : static_cast<std::atomic<uint32_t>*>(page);
}

std::atomic<uint32_t>* TickFile() {
  // Looked up once: the counter is read on every tick.
  static std::atomic<uint32_t>* const counter = [] {
    const char* path = std::getenv(kTickFileVariable);
    return path && *path ? MapTickFile(path) : nullptr;
  }();
  return counter;
}

}  // namespace plat
