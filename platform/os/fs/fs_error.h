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
  kFsNotAFile = -9,      // a FIFO, device or socket where a file was expected
};

}  // namespace plat

#include <string>

namespace plat {
// The FsResult for a host errno value; the value is kept (per thread) for FsErrorText.
int FsErrorFromErrno(int err);
// Why a file-system call failed, for messages: the host's own words ("No space
// left on device") when this thread's last host error gave the result, else a
// plain text for the result.
std::string FsErrorText(int result);
// The host's words for this thread's last file-system error; empty when none.
std::string LastFsErrorText();
// The host's text of an errno value, in English whatever the locale.
std::string ErrnoText(int err);
}  // namespace plat
