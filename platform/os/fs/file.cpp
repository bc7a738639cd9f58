/*
 * Carries the handheld's file calls out on a Linux descriptor that the File owns. Open maps the
 * device path, opens the host file, locks it and only then truncates it and keeps the descriptor;
 * a failure after opening closes it again, so m_fd is either -1 or a locked regular file. Calls
 * that need an open file return kFsInvalidPath when it is -1. The lock lasts until the descriptor
 * is closed.
 */
#include "platform/os/fs/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/os/fs/file_time.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/fs/making_error.h"
#include "platform/os/fs/path_map.h"

namespace plat {
namespace {

int OpenFlags(uint32_t access, uint32_t disposition, uint32_t flags) {
  int oflags = O_CLOEXEC;
  bool read = access & GENERIC_READ;
  bool write = access & GENERIC_WRITE;
  oflags |= write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
  // O_EXCL makes the kernel refuse an existing file in the same step that would create it.
  // OPEN_EXISTING and TRUNCATE_EXISTING add no flag, so a missing file fails to open.
  if (disposition == CREATE_NEW) oflags |= O_CREAT | O_EXCL;
  if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) oflags |= O_CREAT;
  if (write && (flags & FILE_FLAG_WRITE_THROUGH)) oflags |= O_DSYNC;
  return oflags;
}

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_existed(other.m_existed) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far would leak without this; the self check keeps a file from closing
    // the one it is to keep.
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_existed = other.m_existed;
  }
  return *this;
}

int File::Open(std::wstring_view devicePath, uint32_t access, uint32_t share, uint32_t disposition,
               uint32_t flags) {
  // The former file is given up first, even when this open then fails.
  Close();
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return kFsInvalidPath;
  std::string host;
  int rc = MapDevicePath(devicePath, host);
  if (rc != kFsOk) return rc;
  struct stat st;
  // Noted before open, which may create the file itself.
  m_existed = stat(host.c_str(), &st) == 0;
  if (m_existed && S_ISDIR(st.st_mode)) return kFsDenied;
  if (m_existed && !S_ISREG(st.st_mode)) return kFsNotAFile;
  bool truncate = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  // ftruncate needs a writable descriptor, so the request is refused before the file is touched.
  if (truncate && !(access & GENERIC_WRITE)) return kFsInvalidPath;
  // Without blocking, and checked again once open: a FIFO put in the file's
  // place since would wait for its other end for ever.
  const int oflags = OpenFlags(access, disposition, flags);
  int fd = open(host.c_str(), oflags | O_NONBLOCK, 0644);
  if (fd < 0) return FsErrorFromErrno((oflags & O_CREAT) ? ErrnoOfMaking(host, errno) : errno);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return kFsNotAFile;
  }
  // The flag was meant for open alone; the descriptor goes back to ordinary blocking mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Truncate only once the file is ours, so a refused open leaves the content alone.
  int lockMode = (share & (FILE_SHARE_READ | FILE_SHARE_WRITE)) ? LOCK_SH : LOCK_EX;
  // Either share flag gives a shared lock, none an exclusive one. A flock belongs to the single
  // open, so two Files in one program can also conflict; LOCK_NB reports that at once instead of
  // waiting.
  if (flock(fd, lockMode | LOCK_NB) != 0) {
    close(fd);
    return kFsBusy;
  }
  if (truncate && ftruncate(fd, 0) != 0) {
    // Saved first, since close may overwrite errno.
    int err = errno;
    close(fd);
    return FsErrorFromErrno(err);
  }
  m_fd = fd;
  return kFsOk;
}

void File::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

// Loops because read may return less than asked. The end of the file is a success with a smaller
// count; an error leaves count at 0, even after some bytes have arrived.
int File::Read(void* buffer, uint32_t length, uint32_t* count) {
  if (count) *count = 0;
  if (m_fd < 0) return kFsInvalidPath;
  uint32_t done = 0;
  while (done < length) {
    ssize_t n = read(m_fd, static_cast<char*>(buffer) + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FsErrorFromErrno(errno);
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  if (count) *count = done;
  return kFsOk;
}

int File::Write(const void* buffer, uint32_t length, uint32_t* count) {
  if (count) *count = 0;
  if (m_fd < 0) return kFsInvalidPath;
  uint32_t done = 0;
  while (done < length) {
    ssize_t n = write(m_fd, static_cast<const char*>(buffer) + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Unlike Read, a failed write reports the bytes that did get out, so the caller can tell how
      // far the file was changed.
      if (count) *count = done;
      return n < 0 ? FsErrorFromErrno(errno) : kFsIoError;
    }
    done += static_cast<uint32_t>(n);
  }
  if (count) *count = done;
  return kFsOk;
}

int64_t File::Seek(int64_t offset, int origin) {
  if (m_fd < 0) return kFsInvalidPath;
  int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : -1;
  if (whence < 0) return kFsInvalidPath;
  off_t pos = lseek(m_fd, static_cast<off_t>(offset), whence);
  // lseek answers EINVAL for a position before the start, for example -10 from FILE_BEGIN, and
  // leaves the old position in force.
  if (pos < 0) return errno == EINVAL ? kFsInvalidPath : FsErrorFromErrno(errno);
  return pos;
}

int File::SetEndOfFile() {
  if (m_fd < 0) return kFsInvalidPath;
  off_t pos = lseek(m_fd, 0, SEEK_CUR);
  // Cuts the file at the current position or, when that lies past the end, extends it with zeros;
  // the position stays.
  if (pos < 0 || ftruncate(m_fd, pos) != 0) return FsErrorFromErrno(errno);
  return kFsOk;
}

int File::Flush() {
  if (m_fd < 0) return kFsInvalidPath;
  return fsync(m_fd) == 0 ? kFsOk : FsErrorFromErrno(errno);
}

int64_t File::GetSize() const {
  struct stat st;
  if (m_fd < 0) return kFsInvalidPath;
  if (fstat(m_fd, &st) != 0) return FsErrorFromErrno(errno);
  return st.st_size;
}

int File::GetTimes(FileTime* creation, FileTime* access, FileTime* write) const {
  struct stat st;
  if (m_fd < 0) return kFsInvalidPath;
  if (fstat(m_fd, &st) != 0) return FsErrorFromErrno(errno);
  // Linux keeps no creation time here; the last change stands in for it.
  if (creation) *creation = TimespecToFileTime(st.st_ctim);
  if (access) *access = TimespecToFileTime(st.st_atim);
  if (write) *write = TimespecToFileTime(st.st_mtim);
  return kFsOk;
}

int File::SetTimes(const FileTime* creation, const FileTime* access, const FileTime* write) {
  if (m_fd < 0) return kFsInvalidPath;
  timespec times[2];
  // UTIME_OMIT leaves a time as it is, so a null access or write keeps its value; tv_sec is
  // ignored then and needs no value.
  times[0].tv_nsec = times[1].tv_nsec = UTIME_OMIT;
  if (access) times[0] = FileTimeToTimespec(*access);
  if (write) times[1] = FileTimeToTimespec(*write);
  return futimens(m_fd, times) == 0 ? kFsOk : FsErrorFromErrno(errno);
}

}  // namespace plat
