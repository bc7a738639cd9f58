/*
 * Folds errno values into the file system's negative codes; whatever has no case, even 0, becomes
 * kFsIoError, so call it only after a failure.
 */
#include "platform/fs_error.h"

#include <cerrno>

namespace plat {

int FsErrorFromErrno(int err) {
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

}  // namespace plat
