/*
 * Takes one reading of the real-time clock and splits it into calendar fields, in UTC or in the
 * local time zone. All fields, milliseconds included, come from that single reading and so belong
 * together.
 */
#include "platform/os/thread/clock.h"

#include <time.h>

namespace plat {
namespace {

void Split(bool local, SystemTime& out) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm fields{};
  if (local)
    localtime_r(&now.tv_sec, &fields);
  else
    gmtime_r(&now.tv_sec, &fields);
  // The C library counts years from 1900 and months from 0.
  out.year = static_cast<uint16_t>(fields.tm_year + 1900);
  out.month = static_cast<uint16_t>(fields.tm_mon + 1);
  out.dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
  out.day = static_cast<uint16_t>(fields.tm_mday);
  out.hour = static_cast<uint16_t>(fields.tm_hour);
  out.minute = static_cast<uint16_t>(fields.tm_min);
  out.second = static_cast<uint16_t>(fields.tm_sec > 59 ? 59 : fields.tm_sec);  // no leap second
  // Cut off, not rounded, so the result stays within 0-999.
  out.milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
}

}  // namespace

void GetSystemTime(SystemTime& out) { Split(false, out); }
void GetLocalTime(SystemTime& out) { Split(true, out); }

}  // namespace plat
