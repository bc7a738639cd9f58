#pragma once
// System figures for diagnostics. Both calls are async-signal-safe, so a crash
// report written from a signal handler can use them.
#include <cstdint>
#include <string>

namespace plat {

struct MemoryStatus {
  uint32_t memoryLoad = 0;  // percent of physical memory in use
  uint64_t totalPhys = 0;
  uint64_t availPhys = 0;
  uint64_t totalPageFile = 0;  // memory plus swap
  uint64_t availPageFile = 0;
  uint64_t totalVirtual = 0;  // the process's address space
  uint64_t availVirtual = 0;
};

bool GlobalMemoryStatus(MemoryStatus& status);

// Major and minor version of the running kernel.
bool GetOsVersion(uint32_t& major, uint32_t& minor);

// The running system as the terminal's log names it: kernel name, build
// (the third number of the release), version text, machine and host name.
struct OsDescription {
  std::string system;
  uint32_t build = 0;
  std::string version;
  std::string machine;
  std::string host;
};
bool GetOsDescription(OsDescription& out);

}  // namespace plat
