// Waypoint files of arbitrary contents: the first byte picks the kind (the
// binary images, cut or padded to their size, or a CUPX archive), the rest is
// the file. A CUPX that loads also has its pictures read and is saved again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "core/io/StrmHeap.h"
#include "core/lists/StrList.h"
#include "platform/os/fs/device_root.h"
#include "waypoints/binary/WpBinaryImage.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cupx/Cupx.h"
#include "waypoints/point/WpItem.h"

namespace {

struct Kind {
  const wchar_t* path;
  const char* hostName;
  size_t size;  // 0: as given
};

constexpr Kind kKinds[] = {
    {L"\\f.da4", "f.da4", kDa4ImageSize},   {L"\\f.att", "f.att", kAtt12000Size},
    {L"\\f.att", "f.att", kAtt12300Size},   {L"\\f.att", "f.att", kAtt12400Size},
    {L"\\f.cupx", "f.cupx", 0},
};

void ReadPictures(CWpContainerBase& container, const std::wstring& path) {
  CWpLoadedFile record;
  if (!container.GetLoadedFile(0, record)) return;
  for (int32_t i = 0; i < container.GetCount(); ++i) {
    auto* wp = static_cast<CWpItem*>(container.GetAt(i, ITF_LOCK_NONE, 0));
    if (!wp) continue;
    if (const CStrList* pictures = wp->GetPictures())
      for (int32_t p = 0; p < pictures->GetSize() && p < 4; ++p) {
        CStrmHeap sink;
        ReadCupxPicture(path, record.archiveOffset, pictures->GetAt(p), &sink);
      }
    wp->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = [] {
    auto dir = mvfuzz::ScratchFolder("mv_fuzz_waypoint_files");
    std::filesystem::create_directories(dir);
    plat::SetDeviceRoot(dir.string());
    return dir;
  }();
  if (size == 0) return 0;
  const Kind& kind = kKinds[data[0] % std::size(kKinds)];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (kind.size) bytes.resize(kind.size, '\0');
  std::filesystem::remove(root / "f.da4");
  std::filesystem::remove(root / "f.att");
  std::filesystem::remove(root / "f.cupx");
  std::ofstream(root / kind.hostName, std::ios::binary | std::ios::trunc) << bytes;
  CWpContainerBase container;
  CRteContainerBase routes(&container);
  int32_t count = 0;
  if (container.LoadFile(kind.path, count, false) && kind.size == 0) {
    ReadPictures(container, kind.path);
    WriteCupxPoints(container, kind.path);
  }
  return 0;
}
