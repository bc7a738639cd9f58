#include "platform/os/fs/mapped_file.h"
#include "platform/os/fs/host_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/os/fs/fs_error.h"
#include "platform/os/fs/path_map.h"

namespace plat {

MappedFile::~MappedFile() { Close(); }

int MappedFile::Open(std::wstring_view devicePath) {
  Close();
  std::string host;
  int rc = MapDevicePath(devicePath, host);
  if (rc != kFsOk) return rc;
  int fd;
  struct stat st;
  if (int rc2 = OpenRegularFileForRead(host, fd, st); rc2 != kFsOk) return rc2;
  if (st.st_size > 0) {
    void* view = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
      int err = errno;
      close(fd);
      return FsErrorFromErrno(err);
    }
    m_data = static_cast<const uint8_t*>(view);
  }
  close(fd);  // the mapping keeps the file's pages
  m_size = static_cast<uint64_t>(st.st_size);
  m_open = true;
  return kFsOk;
}

void MappedFile::ReleaseBefore(uint64_t offset) {
  if (!m_data) return;
  const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  const uint64_t end = std::min(offset, m_size) / page * page;
  // Only what was not given back yet: a reader that releases in small steps
  // does not walk the whole file's pages again each time.
  if (end <= m_released) return;
  madvise(const_cast<uint8_t*>(m_data) + m_released, static_cast<size_t>(end - m_released), MADV_DONTNEED);
  m_released = end;
}

void MappedFile::Close() {
  if (m_data) munmap(const_cast<uint8_t*>(m_data), static_cast<size_t>(m_size));
  m_data = nullptr;
  m_size = 0;
  m_released = 0;
  m_open = false;
}

}  // namespace plat
