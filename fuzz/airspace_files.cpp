// Airspace files from anywhere: the first byte picks the reader (binary or
// OpenAir), the rest is the file. Loading must not crash, hang or leak, and
// every item loaded must answer the geometric questions and give its limits'
// texts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/text/AirspaceText.h"
#include "platform/os/fs/device_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    const std::string root = "/tmp/mv-fuzz-airspace-" + std::to_string(::getpid());
    std::filesystem::create_directories(root);
    return plat::SetDeviceRoot(root) == 0;
  }();
  if (!ready || size == 0) return 0;
  const bool binary = data[0] & 1;
  const std::wstring path = binary ? L"\\input.qvb" : L"\\input.txt";
  {
    std::ofstream out(plat::GetDeviceRoot() + (binary ? "/input.qvb" : "/input.txt"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  auto* db = new CAirspaceContainer();
  int error;
  db->LoadFile(path, error, true, true, true);
  for (int i = 0; i < db->GetCount(); ++i) {
    auto* item = static_cast<CAirspaceItem*>(db->GetAt(i, ITF_LOCK_SHARED, 0));
    if (!item) continue;
    double distance;
    CGeoPoint nearest{};
    item->GetHorizontalRelation(0.1, 0.8, 0.001, 0.001, distance, nearest);
    FormatLimitText(item->lowerRef, item->lower);
    FormatLimitText(item->upperRef, item->upper);
    ReleaseLockedItem(item, ITF_LOCK_SHARED);
  }
  db->Release();
  return 0;
}
