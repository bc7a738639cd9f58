/*
 * Collects processor and address-space figures from uname, /proc and the scheduler. The machine
 * name is first turned into an architecture code; the code decides which /proc/cpuinfo keys are
 * read, and the name also picks the top of the address space. A /proc file that cannot be read
 * leaves zeros or a fixed fallback rather than an error.
 */
#include "platform/os/system/processor_info.h"

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>

namespace plat {
namespace {

// The x86 test takes x86_64 and four-character names such as i686. aarch64 is compared whole
// because it does not begin with "arm". An empty name, left by a failed uname, ends at 0xFFFF.
int ArchitectureCode(const std::string& machine) {
  auto starts = [&machine](const char* prefix) { return machine.rfind(prefix, 0) == 0; };
  if (machine == "x86_64" || (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")) return 0;
  if (starts("mips")) return 1;
  if (machine == "alpha") return 2;
  if (starts("ppc") || starts("powerpc")) return 3;
  if (starts("sh")) return 4;
  if (starts("arm") || machine == "aarch64") return 5;
  if (machine == "ia64") return 6;
  return 0xFFFF;
}

// The first processor's "key : value" lines of /proc/cpuinfo.
std::map<std::string, std::string> FirstProcessorFields() {
  std::map<std::string, std::string> fields;
  std::ifstream in("/proc/cpuinfo");
  // The blank line after the first processor's block ends the loop, so later processors cannot
  // overwrite its fields.
  for (std::string line; std::getline(in, line) && !line.empty();) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    // Skips the colon and the blank behind it; a line that ends at the colon gives an empty value.
    fields[key] = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
  }
  return fields;
}

uint32_t Number(const std::map<std::string, std::string>& fields, const char* key) {
  auto it = fields.find(key);
  // Base 0 takes hexadecimal and decimal alike: "0xd08" gives 3336, "6" gives 6.
  return it == fields.end() ? 0 : static_cast<uint32_t>(std::strtoul(it->second.c_str(), nullptr, 0));
}

void FillProcessor(ProcessorInfo& info, const std::string& machine) {
  const auto fields = FirstProcessorFields();
  if (info.architecture == 0) {
    info.type = machine == "x86_64" ? 8664 : 586;
    info.level = Number(fields, "cpu family");
    // Model 158 with stepping 10 gives 0x9E0A; the masks keep each part in its own byte.
    info.revision = (Number(fields, "model") & 0xFF) << 8 | (Number(fields, "stepping") & 0xFF);
  } else if (info.architecture == 5) {
    info.type = Number(fields, "CPU part");
    info.level = Number(fields, "CPU architecture");
    info.revision = (Number(fields, "CPU variant") & 0xFF) << 8 | (Number(fields, "CPU revision") & 0xFF);
  }
}

uint64_t ActiveMask() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  uint64_t mask = 0;
  // Processors 0 and 2 give mask 5; those numbered 64 and up have no bit.
  for (int cpu = 0; cpu < 64; ++cpu)
    if (CPU_ISSET(cpu, &set)) mask |= uint64_t{1} << cpu;
  return mask;
}

uint64_t LowestMappableAddress() {
  std::ifstream in("/proc/sys/vm/mmap_min_addr");
  uint64_t lowest = 0;
  return in >> lowest ? lowest : 0x10000;
}

uint64_t HighestUserAddress(const std::string& machine) {
  if (sizeof(void*) == 4) return 0xBFFFFFFF;
  return machine == "x86_64" ? (uint64_t{1} << 47) - 1 : (uint64_t{1} << 48) - 1;
}

}  // namespace

ProcessorInfo GetProcessorInfo() {
  ProcessorInfo info;
  utsname name{};
  const std::string machine = uname(&name) == 0 ? name.machine : "";
  // Must precede FillProcessor, which branches on the code and leaves type, level and revision at
  // 0 for architectures other than 0 and 5.
  info.architecture = ArchitectureCode(machine);
  FillProcessor(info, machine);
  info.activeMask = ActiveMask();
  info.minAppAddress = LowestMappableAddress();
  info.maxAppAddress = HighestUserAddress(machine);
  info.allocationGranularity = static_cast<uint32_t>(sysconf(_SC_PAGESIZE));
  return info;
}

std::string ArchitectureName(int code) {
  static const char* const kNames[] = {"Intel", "MIPS", "Alpha", "PPC", "SHX", "Arm", "IA64", "Alpha64"};
  if (code >= 0 && code < 8) return kNames[code];
  return "Unknown (" + std::to_string(code) + ")";
}

}  // namespace plat
