#pragma once
// Results of the device file system: 0 success, negative errors.
namespace plat {

enum FsResult : int {
  kFsOk = 0,
  kFsInvalidPath = -1,   // not a file path (device name, bad character, empty)
  kFsOutsideRoot = -2,   // "..", a host path or a link leading out of the device root
  kFsNotFound = -3,
  kFsExists = -4,
  kFsIoError = -5,
  kFsBusy = -6,          // opened by someone else without sharing
  kFsNotEmpty = -7,
  kFsDenied = -8,
};

}  // namespace plat

namespace plat {
// The FsResult for a host errno value.
int FsErrorFromErrno(int err);
}  // namespace plat
