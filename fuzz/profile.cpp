// Profiles of any bytes: opened as the program opens the pilot's profile,
// loaded into a fresh main settings object with every section's rules, and
// saved again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/scratch_folder.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/settings/XmlProfileArchive.h"
#include "platform/os/fs/device_root.h"

// Writes the input as the profile, opens and loads it, and saves only what loaded. Input refused
// at either step ends the run early, which is a normal result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CUnitConverter units, defaults;
  // Runs once per process: the device root and both global unit pointers must be in place before
  // the first settings object is made. The converters are static because the globals keep pointing
  // at them.
  static const std::filesystem::path file = [] {
    const auto root = mvfuzz::ScratchFolder("mv_fuzz_profile");
    std::filesystem::create_directories(root / "My Documents");
    plat::SetDeviceRoot(root.string());
    units.SetMetricUnits();
    defaults.SetMetricUnits();
    g_activeUnits = &units;
    g_defaultsUnits = &defaults;
    return root / "My Documents" / "pilot.xml";
  }();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // archive opens the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CXmlProfileArchive archive;
  if (!archive.Open(L"\\My Documents\\pilot.xml")) return 0;
  // Declared after the archive, so it is destroyed first and its archive pointer stays valid on
  // the early return too.
  CSettings settings(true);
  settings.profileArchive = &archive;
  uint8_t first = 1;
  if (settings.LoadProfile(first, L"pilot.xml") != CSettings::ProfileLoad::kLoaded) return 0;
  uint8_t refresh = 1;
  settings.SaveProfileFile(L"\\My Documents\\again.xml", refresh);
  settings.profileArchive = nullptr;
  return 0;
}
