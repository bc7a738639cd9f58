#include "drivers/framework/log/DrvLogHeader.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <ctime>

#include "drivers/framework/log/DrvLog.h"
#include "platform/os/fs/device_id.h"
#include "platform/os/registry/registry.h"

uint32_t ReadDrvLogFlags() {
  plat::RegKey key;
  uint32_t value = 0;
  if (key.Open(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug") == plat::kRegOk &&
      key.QueryDword(L"LogWriteFlags", value) == plat::kRegOk)
    return value;
  return kDrvLogDefaultFlags;
}

namespace {

void WriteTimeLines() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  DrvLog("Log start (y-m-d h:n:s): %04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
         local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  DrvLog("Time zone: %.2f", std::round(local.tm_gmtoff / 360.0) / 10.0);
}

void WriteSystemLines() {
  struct utsname name {};
  if (uname(&name) == 0) {
    DrvLog("OS version: %s", name.release);
    DrvLog("OS Platform: %s", name.sysname);
    DrvLog("Processor architecture: %s", name.machine);
  }
  uint8_t id[16];
  uint32_t got = 0;
  std::string serial;
  if (plat::GetDeviceId(id, sizeof id, &got) >= 0) serial = DrvHexDump(id, got).substr(0, got * 3 - 1);
  DrvLog("Serial: %s", serial.c_str());
  DrvLog("Page size: %ld", sysconf(_SC_PAGESIZE));
  DrvLog("Number of processors: %ld", sysconf(_SC_NPROCESSORS_ONLN));
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    DrvLog("Total physical memory: %llu", static_cast<unsigned long long>(info.totalram) * info.mem_unit);
    DrvLog("Available physical memory: %llu", static_cast<unsigned long long>(info.freeram) * info.mem_unit);
  }
}

}  // namespace

void WriteDrvLogHeader(uint32_t flags, const std::wstring& path) {
  DrvLog("Log file flags: 0x%X", flags);
  DrvLogWrite(L"Log file: " + path);
  DrvLog("Binary date: %s %s", __DATE__, __TIME__);
  DrvLog("Subversion: Log ");
  WriteTimeLines();
  WriteSystemLines();
  DrvLog("------------------------------");
}
