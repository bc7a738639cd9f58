/*
 * Derives the host folders that may hold driver libraries from where the program file lies, and
 * registers them with the platform. The program's own folder comes first, then the library folder
 * next to it, then the driver folders of a build tree. If the /proc/self/exe link cannot be read,
 * nothing is registered.
 */
#include "drivers/host/ProgramDriverFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/os/system/library.h"

namespace {
namespace fs = std::filesystem;

bool HoldsLibraries(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".so" && entry.is_regular_file(error)) return true;
  return false;
}
}  // namespace

std::vector<std::string> ProgramDriverFolders(const std::string& programFile) {
  std::error_code error;
  const fs::path beside = fs::path(programFile).parent_path();
  std::vector<std::string> folders;
  const auto add = [&](const fs::path& candidate) {
    // weakly_canonical accepts paths that do not exist, so the directory test is what drops them.
    const fs::path folder = fs::weakly_canonical(candidate, error);
    if (!error && fs::is_directory(folder, error)) folders.push_back(folder.string() + "/");
  };
  add(beside);
  add(beside.parent_path() / "lib" / "mventora");
  // A build tree: the programs' folders sit beside the drivers' under the
  // folder CMake configured; only those that hold a library count.
  const fs::path build = beside.parent_path().parent_path();
  // For /b/apps/x/prog the build folder is /b; without a CMakeCache.txt there, the first two
  // candidates are all.
  if (!fs::is_regular_file(build / "CMakeCache.txt", error)) return folders;
  std::vector<fs::path> drivers;
  for (const auto& entry : fs::directory_iterator(build / "drivers", error))
    if (entry.is_directory(error) && HoldsLibraries(entry.path())) drivers.push_back(entry.path());
  // Sorted because directory iteration has no defined order.
  std::sort(drivers.begin(), drivers.end());
  for (const fs::path& folder : drivers) add(folder);
  return folders;
}

void AddProgramDriverFolders() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return;
  for (const std::string& folder : ProgramDriverFolders(program.string())) plat::AddHostLibraryFolder(folder);
}
