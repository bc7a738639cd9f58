/*
 * Maps font files read-only and shares each mapping through a table of weak pointers, so the last
 * holder's release unmaps the file and a later request maps it again.
 */
#include "platform/ui/gfx/font_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace plat {

FontBytes::~FontBytes() { munmap(const_cast<void*>(data), size); }

std::shared_ptr<const FontBytes> MapFontFile(const std::string& path) {
  static std::map<std::string, std::weak_ptr<const FontBytes>> mapped;
  if (auto held = mapped[path].lock()) return held;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  void* data = MAP_FAILED;
  // mmap rejects a zero length, so an empty file keeps MAP_FAILED and ends as null.
  if (fstat(fd, &info) == 0 && info.st_size > 0)
    data = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after the descriptor is closed.
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  auto bytes = std::make_shared<const FontBytes>(data, size_t(info.st_size));
  mapped[path] = bytes;
  return bytes;
}

}  // namespace plat
