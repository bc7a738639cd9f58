#pragma once
// The zip library's file functions over files of the device file system,
// optionally seeing only the first bytes of a file (so that the first of two
// archives stored one after another can be opened).
#include <minizip/ioapi.h>

#include <cstdint>
#include <string>

// What the zip library's "path" points to when these functions are used.
struct CZipFileRequest {
  std::wstring path;
  uint64_t windowSize = 0;  // 0: the whole file
};

void FillZipFileIo(zlib_filefunc64_def& functions);
