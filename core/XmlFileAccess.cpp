/*
 * Reads files in pieces through a callback and replaces a file by writing a ".tmp" sibling that is
 * then renamed over it. The whole-file read is the piecewise read with an appending callback, and
 * paths become UTF-8 before they reach the system.
 */
#include "core/XmlFileAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/text.h"

namespace xmlfile {

static std::string HostPath(const std::wstring& path) { return plat::WideToUtf8(path); }

bool ReadInPieces(const std::wstring& path, size_t pieceSize,
                  const std::function<bool(const char*, size_t)>& sink) {
  int fd = ::open(HostPath(path).c_str(), O_RDONLY);
  if (fd < 0) return false;
  std::vector<char> buf(pieceSize);
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) ok = false;
    // A sink that returns false ends the reading early but not as an error: the result is false
    // only when opening or reading fails.
    if (n <= 0 || !sink(buf.data(), static_cast<size_t>(n))) break;
  }
  ::close(fd);
  return ok;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  return ReadInPieces(path, 65536, [&](const char* data, size_t n) {
    bytes.append(data, n);
    return true;
  });
}

bool ReplaceFile(const std::wstring& path, const std::string& bytes) {
  std::string host = HostPath(path);
  std::string tmp = host + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  // A short write counts as failure, and the bytes are synced before the rename puts them under
  // the real name.
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(tmp.c_str(), host.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

}  // namespace xmlfile
