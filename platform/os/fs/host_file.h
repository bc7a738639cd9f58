#pragma once
// Opening a host file for reading, shared by the readers of the file system.
#include <string>

#include <sys/stat.h>

namespace plat {
// Opens a regular file read-only and fills its status; kFsOk with fd set, or an
// FsResult (a folder, FIFO or device is kFsNotAFile, and never waited on) with
// nothing left open.
int OpenRegularFileForRead(const std::string& host, int& fd, struct stat& info);
}  // namespace plat
