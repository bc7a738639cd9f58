/*
 * Collects facts about the build, clock, system, processor, memory and screen and writes them as
 * labelled lines. WriteDrvLogHeader runs the section writers in a fixed order and closes with a
 * dashed line; they share no state and hand their text straight to the log. A query that fails
 * drops its lines or prints a substitute, so the header goes on. ReadDrvLogFlags stands apart: it
 * fetches the flags from the registry.
 */
#include "drivers/framework/log/DrvLogHeader.h"

#include <unistd.h>

#include <cmath>
#include <ctime>
#include <utility>

#include "drivers/framework/log/DrvLog.h"
#include "platform/os/fs/device_id.h"
#include "platform/os/registry/registry.h"
#include "platform/os/system/processor_info.h"
#include "platform/os/system/screen_facts.h"
#include "platform/os/system/system_info.h"

// Both the key and the value must be readable; otherwise the default applies. A stored 0 is a
// valid answer and is returned as 0, not replaced by the default.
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
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025-01.
  DrvLog("Log start (y-m-d h:n:s): %04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
         local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  // Seconds east of UTC become hours rounded to a tenth: 19800 / 360 is 55, which prints as 5.50.
  DrvLog("Time zone: %.2f", std::round(local.tm_gmtoff / 360.0) / 10.0);
}

void WriteOsLines() {
  plat::OsDescription os;
  uint32_t major = 0, minor = 0;
  // Both queries must succeed or the four lines are left out. The machine and host lines below are
  // written either way, with FAILED! for an empty text.
  if (plat::GetOsVersion(major, minor) && plat::GetOsDescription(os)) {
    DrvLog("OS version: %u.%u", major, minor);
    DrvLog("OS build: %u", os.build);
    DrvLog("OS Platform: %s", os.system.c_str());
    DrvLog("OS CSD Version: %s", os.version.c_str());
  }
  // The machine and the host stand in for the handheld's platform and maker.
  DrvLog("Platform type: %s", os.machine.empty() ? "FAILED!" : os.machine.c_str());
  DrvLog("OEM info: %s", os.host.empty() ? "FAILED!" : os.host.c_str());
  uint8_t id[16];
  uint32_t got = 0;
  std::string serial;
  // The cut keeps two digits a byte and the separators between them, without the last one: 16
  // bytes give 47 characters. The got > 0 test matters, as 0 * 3 - 1 would wrap around in unsigned
  // arithmetic.
  if (plat::GetDeviceId(id, sizeof id, &got) >= 0 && got > 0) serial = DrvHexDump(id, got).substr(0, got * 3 - 1);
  DrvLog("Serial: %s", serial.c_str());
  DrvLog("AYG shell: %d", 0);
}

void WriteProcessorLines() {
  const plat::ProcessorInfo cpu = plat::GetProcessorInfo();
  DrvLog("Processor architecture: %s", plat::ArchitectureName(cpu.architecture).c_str());
  DrvLog("Page size: %ld", sysconf(_SC_PAGESIZE));
  DrvLog("Min app addr: 0x%llX", static_cast<unsigned long long>(cpu.minAppAddress));
  DrvLog("Max app addr: 0x%llX", static_cast<unsigned long long>(cpu.maxAppAddress));
  DrvLog("Active processors mask: 0x%llX", static_cast<unsigned long long>(cpu.activeMask));
  // Counts the processors online at this moment, so the figure can differ between two logs of one
  // device.
  DrvLog("Number of processors: %ld", sysconf(_SC_NPROCESSORS_ONLN));
  DrvLog("Processor type: %u", cpu.type);
  DrvLog("Allocation granularity: %u", cpu.allocationGranularity);
  DrvLog("Processor level: %u", cpu.level);
  DrvLog("Processor revision: 0x%04X", cpu.revision);
}

void WriteMemoryLines() {
  plat::MemoryStatus memory;
  if (!plat::GlobalMemoryStatus(memory)) return;
  DrvLog("Memory load: %u%%", memory.memoryLoad);
  const std::pair<const char*, uint64_t> figures[] = {
      {"Total physical memory", memory.totalPhys},      {"Available physical memory", memory.availPhys},
      {"Total page file", memory.totalPageFile},        {"Available page file", memory.availPageFile},
      {"Total virtual memory", memory.totalVirtual},    {"Available virtual memory", memory.availVirtual}};
  // The cast makes the argument match %llu where uint64_t is unsigned long.
  for (const auto& [label, value] : figures) DrvLog("%s: %llu", label, static_cast<unsigned long long>(value));
}

// The loading program's screen; zeros under a host without one.
void WriteScreenLines() {
  plat::ScreenFacts screen;
  plat::ReadProgramScreenFacts(screen);
  DrvLog("DEBUG Win version: %d", screen.debugVersion);
  DrvLog("Mouse present: %d", screen.mousePresent);
  const std::pair<const char*, int32_t> caps[] = {
      {"Screen X", screen.screenX},         {"Screen Y", screen.screenY},         {"LogPixels X", screen.logPixelsX},
      {"LogPixels Y", screen.logPixelsY},   {"Bits per pixel", screen.bitsPerPixel}, {"Planes", screen.planes},
      {"Fonts", screen.fonts},              {"Raster caps", screen.rasterCaps},   {"Curve caps", screen.curveCaps},
      {"Line caps", screen.lineCaps},       {"Polygon caps", screen.polygonCaps}, {"Text caps", screen.textCaps},
      {"Clip caps", screen.clipCaps}};
  for (const auto& [label, value] : caps) DrvLog("%s: %d", label, value);
}

}  // namespace

void WriteDrvLogHeader(uint32_t flags, const std::wstring& path) {
  DrvLog("Log file flags: 0x%X", flags);
  DrvLogWrite(L"Log file: " + path);
  // The compiler fills in the time at which this source was compiled, so a build that does not
  // recompile it keeps the earlier date.
  DrvLog("Binary date: %s %s", __DATE__, __TIME__);
  DrvLog("Subversion: Log ");
  WriteTimeLines();
  WriteOsLines();
  WriteProcessorLines();
  WriteMemoryLines();
  WriteScreenLines();
  DrvLog("------------------------------");
}
