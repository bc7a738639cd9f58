// mvload: loads one file the program reads and prints what it holds, so that a
// whole process's cost of a load can be timed (make bench-load).
//   mvload [--kind waypoints|airspace|igc|nmea|map] FILE
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/memory/FixedAllocPool.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "tools/mvload/LoadKinds.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mvload [--kind waypoints|airspace|igc|nmea|map] FILE\n");
  return 2;
}

bool Load(LoadKind kind, const std::wstring& devicePath, LoadCounts& counts) {
  switch (kind) {
    case LoadKind::kWaypoints: return LoadWaypointFile(devicePath, counts);
    case LoadKind::kAirspace: return LoadAirspaceFile(devicePath, counts);
    case LoadKind::kIgc: return LoadIgcFile(devicePath, counts);
    case LoadKind::kNmea: return LoadNmeaFile(devicePath, counts);
    case LoadKind::kMap: return LoadMapFile(devicePath, counts);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's pool, as the program installs it before anything is loaded.
  InitFixedAllocPool();
  std::string kindName, file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--kind" && i + 1 < argc) kindName = argv[++i];
    else if (file.empty() && !arg.starts_with("--")) file = arg;
    else return Usage();
  }
  if (file.empty()) return Usage();
  // The file's folder becomes the device root, so the file is read through the
  // program's own paths (and a WinPilot ".dat" finds its task file beside it).
  const size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  struct stat folderState {};
  if (stat(folder.c_str(), &folderState) != 0 || !S_ISDIR(folderState.st_mode) || plat::SetDeviceRoot(folder) != 0) {
    std::fprintf(stderr, "mvload: %s: no such folder\n", folder.c_str());
    return 1;
  }
  const std::wstring devicePath = L"\\" + plat::Utf8ToWide(name);
  LoadKind kind = KindOfFile(devicePath);
  if (!kindName.empty() && !KindFromName(kindName, kind)) return Usage();
  LoadCounts counts;
  const bool loaded = Load(kind, devicePath, counts);
  for (const auto& [what, count] : counts) std::printf("%s: %lld\n", what, count);
  if (!loaded) std::fprintf(stderr, "mvload: %s could not be loaded\n", file.c_str());
  return loaded ? 0 : 1;
}
