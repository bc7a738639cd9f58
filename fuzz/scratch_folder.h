#pragma once
// The scratch device root of a fuzz program: one per process, so a corpus
// replayed by two builds at once, or beside a running fuzzer, never shares
// its files with them; removed at a normal exit.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mvfuzz {

inline std::filesystem::path ScratchFolder(const char* name) {
  static std::filesystem::path made;
  made = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(made);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
  return made;
}

}  // namespace mvfuzz
