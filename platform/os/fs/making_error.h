#pragma once
// What a file or folder that could not be made at a host path met.
#include <string>

namespace plat {
// A missing folder on a read-only file system is that file system (EROFS):
// the folder could never be made there. Any other err stays.
int ErrnoOfMaking(const std::string& host, int err);
}  // namespace plat
