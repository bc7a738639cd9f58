#pragma once
// Conversions between host times and the handheld's file times.
#include <ctime>

#include "platform/os/fs/file.h"

namespace plat {

FileTime TimespecToFileTime(const timespec& ts);
timespec FileTimeToTimespec(FileTime ft);

}  // namespace plat
