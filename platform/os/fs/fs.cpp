/*
 * Carries out file and folder operations on host files that are named by handheld paths. The calls
 * that take such a path first map it with MapDevicePath and stop if that fails, then work through
 * POSIX calls and turn errno into an FsResult. CopyFile and ReplaceFileContent both write through
 * ReplaceHostFile, which fills a locked temp file beside the target, flushes it, renames it into
 * place and flushes the folder. That advisory lock is all that tells a running save from an
 * abandoned temp file, so the saving and the cleaning side must both keep taking it.
 */
#include "platform/os/fs/fs.h"
#include "platform/os/fs/making_error.h"
#include "platform/os/fs/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/fs/device_root.h"
#include "platform/os/fs/file_time.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"

namespace plat {
namespace {

std::string HostFolderOf(const std::string& host) {
  size_t slash = host.rfind('/');
  // A slash at position 0 is the root itself and has to stay: "/a" gives "/", while "/a/b" gives
  // "/a".
  return slash == 0 ? "/" : host.substr(0, slash);
}

std::string NameOf(const std::string& host) { return host.substr(host.rfind('/') + 1); }

bool IsStorageCard(const std::string& host) {
  // The + 1 skips the leading backslash of kStorageCardFolder, since NameOf returns a bare name.
  return HostFolderOf(host) == GetDeviceRoot() && NamesEqualNoCase(Utf8ToWide(NameOf(host)), kStorageCardFolder + 1);
}

uint32_t AttributesOf(const std::string& host, const struct stat& st) {
  uint32_t attrs = 0;
  if (S_ISDIR(st.st_mode)) {
    attrs = FILE_ATTRIBUTE_DIRECTORY;
    if (IsStorageCard(host)) attrs |= FILE_ATTRIBUTE_TEMPORARY;
  } else {
    attrs = FILE_ATTRIBUTE_ARCHIVE;
  }
  if (!(st.st_mode & S_IWUSR)) attrs |= FILE_ATTRIBUTE_READONLY;
  // Temp files of a save start with a dot too, so a listing made during a save shows them as
  // hidden.
  if (NameOf(host).starts_with('.')) attrs |= FILE_ATTRIBUTE_HIDDEN;
  return attrs;
}

// A rename lasts through a power cut only once the folder holding the name is flushed as well. The
// error is taken from errno before close can change it.
int SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FsErrorFromErrno(errno);
  int rc = fsync(fd) == 0 ? kFsOk : FsErrorFromErrno(errno);
  close(fd);
  return rc;
}

// write may accept only part of the data, so the loop advances by what was taken. A signal before
// any byte was written just repeats the call, and a return of 0 counts as an I/O error so the loop
// cannot spin for ever.
int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? FsErrorFromErrno(errno) : kFsIoError;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return kFsOk;
}

// Temp files of an atomic save: "." + the target's name + "." + six letters
// from mkstemp. The name is cut (at a character boundary) so the temp name
// fits the file-name limit however long the target's name is.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kTempLetters = 6;

std::string TempPrefix(const std::string& name) {
  // Two dots and six letters leave 255 - 6 - 2 = 247 bytes for the name. If the cut falls inside a
  // UTF-8 character, the loop steps back over continuation bytes (10xxxxxx) to the start of that
  // character.
  size_t keep = std::min(name.size(), kMaxNameBytes - kTempLetters - 2);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return "." + name.substr(0, keep) + ".";
}

bool IsTempName(const std::string& entry, const std::string& prefix) {
  // The exact length matters: without it, a longer name that merely begins with the prefix could
  // be taken for a temp file and deleted.
  if (entry.size() != prefix.size() + kTempLetters || !entry.starts_with(prefix)) return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

// Removes temp files left by saves of host that were cut off (a kill or a
// power cut). A save in progress holds a lock on its temp file, so only the
// abandoned ones can be locked here.
void RemoveStaleTemps(const std::string& host) {
  const std::string folder = HostFolderOf(host);
  const std::string prefix = TempPrefix(NameOf(host));
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // The names are collected first and removed after closedir, so the folder does not change while
  // readdir walks it.
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir))
    if (IsTempName(entry->d_name, prefix)) stale.push_back(folder + "/" + entry->d_name);
  closedir(dir);
  for (const std::string& path : stale) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // LOCK_NB makes this fail at once when a running save holds the lock. The system drops a lock
    // when its process ends, so a killed save no longer protects its file.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
    close(fd);
  }
}

// One try at a temp file beside host renamed over it; kFsNotFound when a
// cleaner took the temp file between its creation and its lock.
int TryReplaceHostFile(const std::string& host, const void* data, size_t size, const timespec* writeTime) {
  const std::string folder = HostFolderOf(host);
  std::string temp = folder + "/" + TempPrefix(NameOf(host)) + std::string(kTempLetters, 'X');
  int fd = mkstemp(temp.data());
  // ErrnoOfMaking lets a missing folder on a read-only file system come out as kFsDenied instead
  // of kFsNotFound.
  if (fd < 0) return FsErrorFromErrno(ErrnoOfMaking(temp, errno));
  int rc = flock(fd, LOCK_EX) == 0 ? kFsOk : FsErrorFromErrno(errno);
  if (rc == kFsOk) rc = WriteAll(fd, static_cast<const char*>(data), size);
  if (rc == kFsOk) {
    // mkstemp creates the file with mode 0600, which would keep other users from reading the
    // result after the rename.
    fchmod(fd, 0644);
    if (writeTime) {
      // The access time is left alone. This has to follow the writing, which would set a new write
      // time, and precede the fsync that flushes it.
      timespec times[2] = {{0, UTIME_OMIT}, *writeTime};
      futimens(fd, times);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on incomplete content.
    if (fsync(fd) != 0) rc = FsErrorFromErrno(errno);
  }
  // The descriptor, and with it the lock, stays open until the rename is done, so a cleaner cannot
  // remove the finished temp file. If one removed it before the lock was taken, rename fails with
  // ENOENT and the caller gets kFsNotFound.
  if (rc == kFsOk && rename(temp.c_str(), host.c_str()) != 0) rc = FsErrorFromErrno(errno);
  close(fd);
  if (rc != kFsOk) {
    unlink(temp.c_str());
    return rc;
  }
  // An error from here comes after the rename, so the target already has its new content although
  // the call reports failure.
  return SyncFolder(folder);
}

// Writes a temp file beside host and renames it over host.
int ReplaceHostFile(const std::string& host, const void* data, size_t size, const timespec* writeTime) {
  RemoveStaleTemps(host);
  // Starting from kFsNotFound lets the loop begin. A target folder that does not exist gives the
  // same code, so it is also tried three times before the error is returned.
  int rc = kFsNotFound;
  for (int attempt = 0; attempt < 3 && rc == kFsNotFound; ++attempt) rc = TryReplaceHostFile(host, data, size, writeTime);
  return rc;
}

// A limit of 0 means no limit, and a larger file gives kFsDenied before any byte is read. The
// buffer is sized from the status taken at opening, so bytes appended later are not read.
int ReadHostFile(const std::string& host, std::string& content, size_t limit, struct stat* info) {
  int fd;
  struct stat st;
  if (int rc = OpenRegularFileForRead(host, fd, st); rc != kFsOk) return rc;
  if (limit && static_cast<uint64_t>(st.st_size) > limit) {
    close(fd);
    return kFsDenied;
  }
  content.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = read(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  content.resize(done);
  if (info) *info = st;
  return kFsOk;
}

// The file holds exactly these bytes already. Saves that change nothing (a
// recovery state, the registry, a settings file saved again) then cost a read,
// not a write and two flushes of the card.
bool HostFileHolds(const std::string& host, const void* data, size_t size) {
  struct stat st;
  // Comparing the size first avoids reading a file that cannot match.
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != size) return false;
  std::string content;
  // The size is checked again because the file may have changed since stat. With size 0 the
  // comparison is skipped, so data may then be null.
  return ReadHostFile(host, content, size, nullptr) == kFsOk && content.size() == size &&
         (size == 0 || std::memcmp(content.data(), data, size) == 0);
}

// Matches in one pass, remembering only the latest star. On a mismatch that star takes one more
// character and matching resumes behind it. For "*ab" against "aab", the star first takes nothing,
// "b" fails on the second "a", then the star takes one "a" and "ab" fits the rest.
bool MatchFrom(std::wstring_view p, std::wstring_view n) {
  size_t pi = 0, ni = 0, star = std::wstring_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == L'?' || FoldNameChar(p[pi]) == FoldNameChar(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == L'*') {
      star = pi++;
      mark = ni;
    } else if (star != std::wstring_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == L'*') ++pi;
  // Trailing stars may match nothing, so "a*" accepts "a"; any other pattern character left over
  // means the name was too short.
  return pi == p.size();
}

}  // namespace

uint32_t GetFileAttributes(std::wstring_view path) {
  std::string host;
  struct stat st;
  if (MapDevicePath(path, host) != kFsOk || stat(host.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return AttributesOf(host, st);
}

int SetFileAttributes(std::wstring_view path, uint32_t attributes) {
  std::string host;
  int rc = MapDevicePath(path, host);
  if (rc != kFsOk) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return FsErrorFromErrno(errno);
  mode_t mode = st.st_mode & 07777;
  // Read-only clears the write bits of owner, group and others, but clearing the attribute gives
  // back only the owner's: 0666 becomes 0444 and then 0644. AttributesOf looks at the owner's bit
  // alone, so both directions agree with it.
  mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  return chmod(host.c_str(), mode) == 0 ? kFsOk : FsErrorFromErrno(errno);
}

int CreateDirectory(std::wstring_view path) {
  std::string host;
  int rc = MapDevicePath(path, host);
  if (rc != kFsOk) return rc;
  if (host == GetDeviceRoot()) return kFsExists;
  return mkdir(host.c_str(), 0755) == 0 ? kFsOk : FsErrorFromErrno(ErrnoOfMaking(host, errno));
}

int RemoveDirectory(std::wstring_view path) {
  std::string host;
  int rc = MapDevicePath(path, host);
  if (rc != kFsOk) return rc;
  if (host == GetDeviceRoot()) return kFsDenied;
  if (rmdir(host.c_str()) == 0) return kFsOk;
  // POSIX lets rmdir report a folder with content as EEXIST or ENOTEMPTY. The general mapping
  // would turn the first into kFsExists.
  return errno == EEXIST ? kFsNotEmpty : FsErrorFromErrno(errno);
}

int DeleteFile(std::wstring_view path) {
  std::string host;
  int rc = MapDevicePath(path, host);
  if (rc != kFsOk) return rc;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return FsErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return kFsDenied;
  return unlink(host.c_str()) == 0 ? kFsOk : FsErrorFromErrno(errno);
}

namespace {

int MapBothPaths(std::wstring_view from, std::wstring_view to, std::string& src, std::string& dst) {
  const int rc = MapDevicePath(from, src);
  return rc == kFsOk ? MapDevicePath(to, dst) : rc;
}

}  // namespace

int MoveFile(std::wstring_view from, std::wstring_view to) {
  std::string src, dst;
  if (const int rc = MapBothPaths(from, to, src, dst); rc != kFsOk) return rc;
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) return FsErrorFromErrno(errno);
  // Mapping ignores case, so with "a.txt" on disk, a move from "\a.txt" to "\A.TXT" gives the same
  // host path twice. The target name is then rebuilt from the text of to; otherwise the existence
  // check would find the source itself and refuse.
  if (src == dst) {
    // Another spelling of the same name: a rename in place to the new spelling.
    size_t slash = to.rfind(L'\\');
    dst = HostFolderOf(dst) + "/" + WideToUtf8(slash == std::wstring_view::npos ? to : to.substr(slash + 1));
  } else if (lstat(dst.c_str(), &st) == 0) {
    return kFsExists;
  }
  if (src == GetDeviceRoot()) return kFsDenied;
  // rename works only within one file system; a move across two of them fails with EXDEV, which
  // comes back as kFsIoError.
  return rename(src.c_str(), dst.c_str()) == 0 ? kFsOk : FsErrorFromErrno(errno);
}

int CopyFile(std::wstring_view from, std::wstring_view to, bool failIfExists) {
  std::string src, dst;
  if (const int rc = MapBothPaths(from, to, src, dst); rc != kFsOk) return rc;
  struct stat st;
  if (lstat(dst.c_str(), &st) == 0) {
    // The order decides the result for an existing folder: kFsExists with failIfExists, kFsDenied
    // without it.
    if (failIfExists) return kFsExists;
    if (S_ISDIR(st.st_mode)) return kFsDenied;
  }
  std::string content;
  struct stat info;
  // The source is held in memory as a whole before the target is touched, so a source that cannot
  // be opened leaves the target as it was.
  if (const int rc = ReadHostFile(src, content, 0, &info); rc != kFsOk) return rc;
  return ReplaceHostFile(dst, content.data(), content.size(), &info.st_mtim);
}

bool MatchWildcard(std::wstring_view pattern, std::wstring_view name) {
  // Taken literally the pattern would demand a dot and miss names such as "README".
  if (pattern == L"*.*") return true;
  return MatchFrom(pattern, name);
}

int FindFiles(std::wstring_view pattern, std::vector<FindData>& found) {
  found.clear();
  size_t slash = pattern.rfind(L'\\');
  // "\docs\*.txt" splits into "\docs\" and "*.txt"; without a backslash the device root is
  // searched. Wildcards count only in the last name, and a pattern ending in a backslash is
  // refused.
  std::wstring_view folder = slash == std::wstring_view::npos ? std::wstring_view(L"\\") : pattern.substr(0, slash + 1);
  std::wstring_view wild = slash == std::wstring_view::npos ? pattern : pattern.substr(slash + 1);
  if (wild.empty()) return kFsInvalidPath;
  std::string host;
  int rc = MapDevicePath(folder, host);
  if (rc != kFsOk) return rc;
  DIR* dir = opendir(host.c_str());
  if (!dir) return FsErrorFromErrno(errno);
  while (dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    std::wstring name = Utf8ToWide(entry);
    if (!MatchWildcard(wild, name)) continue;
    std::string full = host + "/" + entry;
    struct stat st;
    if (stat(full.c_str(), &st) != 0) continue;  // dangling link
    FindData data;
    data.name = std::move(name);
    data.attributes = AttributesOf(full, st);
    data.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data.writeTime = TimespecToFileTime(st.st_mtim);
    found.push_back(std::move(data));
  }
  closedir(dir);
  return static_cast<int>(found.size());
}

int ReplaceFileByMove(std::wstring_view from, std::wstring_view to) {
  std::string src, dst;
  if (const int rc = MapBothPaths(from, to, src, dst); rc != kFsOk) return rc;
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) return FsErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return kFsDenied;
  // A missing target is fine. One that exists must be a regular file, because rename would
  // silently replace a FIFO or socket.
  if (lstat(dst.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kFsDenied;
  if (rename(src.c_str(), dst.c_str()) != 0) return FsErrorFromErrno(errno);
  return SyncFolder(HostFolderOf(dst));
}

int ReplaceFileContent(std::wstring_view path, const void* data, size_t size) {
  std::string host;
  int rc = MapDevicePath(path, host);
  if (rc != kFsOk) return rc;
  // The temp file is made in the folder above the target, which for the device root would lie
  // outside the device.
  if (host == GetDeviceRoot()) return kFsDenied;
  if (!HostFileHolds(host, data, size)) return ReplaceHostFile(host, data, size, nullptr);
  // No replacement runs when the content is unchanged, so the cleanup it would have done happens
  // here.
  RemoveStaleTemps(host);
  return kFsOk;
}

int ReadFileContent(std::wstring_view path, std::string& content, size_t limit) {
  std::string host;
  int rc = MapDevicePath(path, host);
  if (rc != kFsOk) return rc;
  RemoveStaleTemps(host);
  return ReadHostFile(host, content, limit, nullptr);
}

int GetDiskFreeSpace(std::wstring_view path, uint64_t* freeBytes, uint64_t* totalBytes) {
  std::string host;
  int rc = MapDevicePath(path, host);
  if (rc != kFsOk) return rc;
  struct statvfs vfs;
  if (statvfs(host.c_str(), &vfs) != 0) return FsErrorFromErrno(errno);
  // The counts are in units of f_frsize and are widened before multiplying: 2000000 blocks of 4096
  // bytes make 8192000000, too much for 32 bits. f_bavail leaves out blocks reserved for
  // privileged users.
  if (freeBytes) *freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  if (totalBytes) *totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return kFsOk;
}

}  // namespace plat
