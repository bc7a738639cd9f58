// The traffic alias lists of any bytes: the first byte chooses the file (the
// network list, the user's "Radar.xml" or an old "radar.txt"), the rest is
// its content; the database is loaded, looked up, saved and loaded again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarAliasItem.h"
#include "platform/os/fs/device_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    const auto root = mvfuzz::ScratchFolder("mv_fuzz_traffic_aliases");
    std::filesystem::create_directories(root / "Radar");
    plat::SetDeviceRoot(root.string());
    return root / "Radar";
  }();
  if (size == 0) return 0;
  for (const char* name : {"data.fln", "Radar.xml", "radar.txt"}) std::filesystem::remove(folder / name);
  const char* names[] = {"data.fln", "Radar.xml", "radar.txt"};
  std::ofstream(folder / names[data[0] % 3], std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  {
    CRadarAlias aliases;
    std::wstring error;
    aliases.Load(L"\\Radar", error, nullptr);
    for (const wchar_t* id : {L"DD1234", L"3C4A2B", L""}) {
      if (CRadarAliasItem* found = aliases.Find(id, L'G')) {
        found->Unlock(ITF_LOCK_SHARED);
        found->Release();
      }
    }
    CRadarAliasItem buddy;
    buddy.SetIdText(L"DD1234", L'G');
    buddy.texts[CRadarAliasItem::kName] = L"Buddy";
    aliases.SetUserAlias(buddy);
    aliases.Save(L"\\Radar");
  }
  CRadarAlias again;
  std::wstring error;
  again.Load(L"\\Radar", error, nullptr);
  return 0;
}
