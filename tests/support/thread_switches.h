#pragma once
// The context switches so far of this process's thread of the given name; -1
// when there is none. A wake-up of a waiting thread is one switch.
#include <filesystem>
#include <fstream>
#include <string>

namespace mvtest {

inline long ThreadSwitches(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string comm;
    std::getline(std::ifstream(task.path() / "comm"), comm);
    if (comm != name) continue;
    std::ifstream status(task.path() / "status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
      if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
    return total;
  }
  return -1;
}

}  // namespace mvtest
