/*
 * Gathers memory, kernel version and host figures straight from system calls and /proc. The memory
 * figures combine sysinfo, for the whole machine, with the process's own address-space limit and
 * mapped pages. Each public function returns false when its system call fails.
 */
#include "platform/os/system/system_info.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace plat {

namespace {

// Read once at load, so that GlobalMemoryStatus needs no sysconf call.
const uint64_t g_pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));

// Pages of address space the process has mapped (first field of statm).
uint64_t MappedPages() {
  int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[64];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  uint64_t pages = 0;
  // Stops at the first non-digit; a failed read (n of -1) skips the loop and gives 0.
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pages = pages * 10 + (buf[i] - '0');
  return pages;
}

uint64_t AddressSpaceSize() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  // Without a limit, 128 TB is assumed for a 64-bit process and 3 GB for a 32-bit one.
  return sizeof(void*) == 8 ? (uint64_t{1} << 47) : (uint64_t{3} << 30);
}

}  // namespace

bool GlobalMemoryStatus(MemoryStatus& status) {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return false;
  // sysinfo counts in units of mem_unit bytes; 0 is taken as 1 so the figures do not all vanish.
  const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  status.totalPhys = info.totalram * unit;
  status.availPhys = (info.freeram + info.bufferram) * unit;
  status.totalPageFile = (info.totalram + info.totalswap) * unit;
  status.availPageFile = (info.freeram + info.bufferram + info.freeswap) * unit;
  status.memoryLoad =
      status.totalPhys ? static_cast<uint32_t>((status.totalPhys - status.availPhys) * 100 / status.totalPhys) : 0;
  status.totalVirtual = AddressSpaceSize();
  const uint64_t used = MappedPages() * g_pageSize;
  // Kept from wrapping below zero when more is mapped than the limit allows.
  status.availVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
  return true;
}

bool GetOsVersion(uint32_t& major, uint32_t& minor) {
  utsname name{};
  if (uname(&name) != 0) return false;
  const char* p = name.release;
  uint32_t parts[2] = {0, 0};
  // "6.8.12" gives 6 and 8. A release without a second number fails, and major and minor then stay
  // untouched.
  for (uint32_t& part : parts) {
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') part = part * 10 + static_cast<uint32_t>(*p++ - '0');
    if (*p == '.') ++p;
  }
  major = parts[0];
  minor = parts[1];
  return true;
}

bool GetOsDescription(OsDescription& out) {
  utsname name{};
  if (uname(&name) != 0) return false;
  out.system = name.sysname;
  out.version = name.version;
  out.machine = name.machine;
  out.host = name.nodename;
  // "6.8.12-generic": the third number.
  const char* p = name.release;
  // Stops just behind the second dot; a release with fewer dots runs to its end and leaves build
  // at 0.
  for (int dots = 0; *p && dots < 2; ++p) dots += *p == '.';
  out.build = 0;
  while (*p >= '0' && *p <= '9') out.build = out.build * 10 + static_cast<uint32_t>(*p++ - '0');
  return true;
}

}  // namespace plat
