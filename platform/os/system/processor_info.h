#pragma once
// The processor and address space as a diagnostics header names them, with the
// kernel's own figures as stand-ins for the handheld's system information.
#include <cstdint>
#include <string>

namespace plat {

struct ProcessorInfo {
  // The handheld's architecture codes: 0 Intel, 1 MIPS, 2 Alpha, 3 PPC, 4 SHX,
  // 5 Arm, 6 IA64, 7 Alpha64; 0xFFFF for one it has no code for.
  int architecture = 0xFFFF;
  uint32_t type = 0;      // x86: 586 or 8664; Arm: the CPU part number
  uint32_t level = 0;     // x86: the family; Arm: the architecture version
  uint32_t revision = 0;  // model << 8 | stepping (Arm: variant << 8 | revision)
  uint64_t activeMask = 0;  // the processors this process may run on (first 64)
  uint64_t minAppAddress = 0;
  uint64_t maxAppAddress = 0;
  uint32_t allocationGranularity = 0;  // mappings start on page boundaries
};

ProcessorInfo GetProcessorInfo();

// "Intel" ... "Alpha64" for the codes 0 to 7, else "Unknown (<code>)".
std::string ArchitectureName(int code);

}  // namespace plat
