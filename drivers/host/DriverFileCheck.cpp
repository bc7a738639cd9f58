/*
 * Maps the device path to a host file and judges it by type, write bits and owner; the first test
 * that fails gives the reason.
 */
#include "drivers/host/DriverFileCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/system/library.h"

bool IsTrustedDriverFile(const std::wstring& devicePath, std::wstring& reason) {
  std::string host;
  struct stat info{};
  // stat follows symbolic links, so the target's mode and owner decide.
  if (plat::MapLibraryPath(devicePath, host) != 0 || ::stat(host.c_str(), &info) != 0) {
    reason = L"cannot be found";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = L"not a file";
  } else if (info.st_mode & (S_IWGRP | S_IWOTH)) {
    reason = L"writable by others";
  } else if (info.st_uid != ::geteuid() && info.st_uid != 0) {
    reason = L"owned by another user";
  } else {
    reason.clear();
    return true;
  }
  return false;
}
