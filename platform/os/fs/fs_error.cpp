/*
 * Turns host errno values into FsResult codes, and those codes into message text. FsErrorFromErrno
 * keeps the errno per thread, so FsErrorText has to be called on the same thread, before another
 * failure replaces it.
 */
#include "platform/os/fs/fs_error.h"

#include <cerrno>
#include <locale.h>
#include <string.h>

#include <cstring>

namespace plat {

namespace {
thread_local int t_lastErrno = 0;

int ResultOf(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return kFsNotFound;
    case EEXIST: return kFsExists;
    case ENOTEMPTY: return kFsNotEmpty;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kFsDenied;
    case EWOULDBLOCK: return kFsBusy;
    case ELOOP: return kFsOutsideRoot;
    default: return kFsIoError;
  }
}
}  // namespace

int FsErrorFromErrno(int err) {
  t_lastErrno = err;
  return ResultOf(err);
}

std::string LastFsErrorText() { return t_lastErrno != 0 ? ErrnoText(t_lastErrno) : std::string(); }

std::string FsErrorText(int result) {
  // The kept errno is used only if it maps to this very result; after an old ENOENT,
  // kFsInvalidPath still gets its own text.
  if (result < 0 && t_lastErrno != 0 && ResultOf(t_lastErrno) == result) return ErrnoText(t_lastErrno);
  switch (result) {
    case kFsOk: return "no error";
    case kFsInvalidPath: return "not a valid file name";
    case kFsOutsideRoot: return "outside the device folder";
    case kFsNotFound: return "No such file or directory";
    case kFsExists: return "File exists";
    case kFsBusy: return "in use by another program";
    case kFsNotEmpty: return "Directory not empty";
    case kFsDenied: return "Permission denied";
    case kFsNotAFile: return "not a regular file";
    default: return "Input/output error";
  }
}

std::string ErrnoText(int err) {
  // Created once, on first use, and kept for the life of the process.
  static const locale_t english = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return english ? strerror_l(err, english) : std::strerror(err);
}

}  // namespace plat
