/*
 * Converts between timespec values counted from 1970 and FileTime ticks of 100 ns, dropping any
 * finer nanoseconds.
 */
#include "platform/os/fs/file_time.h"

namespace plat {
namespace {
constexpr uint64_t kEpochDiff = 116444736000000000ull;  // 1601 to 1970 in 100 ns
}

FileTime TimespecToFileTime(const timespec& ts) {
  int64_t ticks = static_cast<int64_t>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
  return static_cast<FileTime>(ticks + static_cast<int64_t>(kEpochDiff));
}

timespec FileTimeToTimespec(FileTime ft) {
  int64_t ticks = static_cast<int64_t>(ft) - static_cast<int64_t>(kEpochDiff);
  timespec ts;
  ts.tv_sec = static_cast<time_t>(ticks / 10000000);
  ts.tv_nsec = static_cast<long>((ticks % 10000000) * 100);
  // Division truncates toward zero, so times before 1970 leave a negative remainder: -1 tick gives
  // 0 s and -100 ns, corrected to -1 s and 999999900 ns.
  if (ts.tv_nsec < 0) {
    ts.tv_nsec += 1000000000;
    --ts.tv_sec;
  }
  return ts;
}

}  // namespace plat
