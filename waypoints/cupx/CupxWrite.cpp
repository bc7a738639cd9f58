#include <algorithm>
#include <vector>

#include "core/io/StrmHeap.h"
#include "core/io/ZipArchive.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cupx/Cupx.h"

namespace {

constexpr uint32_t kCopyBlock = 65000;

// A new file holding the first bytes of the source; false when the source
// has fewer (it changed since it was loaded) or anything fails.
bool CopyHead(const std::wstring& source, const std::wstring& target, uint64_t bytes) {
  plat::File in, out;
  if (in.Open(source, plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING) != 0) return false;
  if (in.GetSize() < int64_t(bytes)) return false;
  if (out.Open(target, plat::GENERIC_WRITE, 0, plat::CREATE_NEW) != 0) return false;
  std::vector<uint8_t> block(kCopyBlock);
  while (bytes > 0) {
    const uint32_t piece = uint32_t(std::min<uint64_t>(bytes, kCopyBlock));
    uint32_t got = 0, put = 0;
    if (in.Read(block.data(), piece, &got) != 0 || got != piece) return false;
    if (out.Write(block.data(), piece, &put) != 0 || put != piece) return false;
    bytes -= piece;
  }
  return true;
}

// The key of enciphered pictures goes along: without it they could not be shown.
bool AppendPointsArchive(const std::wstring& target, CStrm* cup, const uint8_t* key) {
  ZipHandle zip = ZipOpenAppend(target);
  if (!zip) return false;
  bool added = ZipAddStream(zip, "POINTS.CUP", cup) == kZipAdded;
  if (added && key) {
    CStrmHeap keyStream;
    uint32_t written = 0;
    added = keyStream.Write(key, kCupxKeyBytes, &written) == 0 && written == kCupxKeyBytes &&
            ZipAddStream(zip, "PICS.KEY", &keyStream) == kZipAdded;
  }
  return ZipCloseWrite(zip) && added;
}

}  // namespace

bool WriteCupxPoints(CWpContainerBase& container, const std::wstring& path) {
  const int32_t fileIndex = container.FindLoadedFile(path);
  CWpLoadedFile record;
  if (fileIndex < 0 || !container.GetLoadedFile(fileIndex, record) || record.archiveOffset == 0) return false;
  CStrmHeap cup;
  if (!container.WriteCup(&cup, fileIndex)) return false;
  uint8_t key[kCupxKeyBytes];
  const bool enciphered = ReadCupxPictureKey(path, key);
  const std::wstring temp = path + L".TMP";
  plat::DeleteFile(temp);  // left by a save that was cut off
  const bool ok = CopyHead(path, temp, record.archiveOffset) && AppendPointsArchive(temp, &cup, enciphered ? key : nullptr) &&
                  plat::ReplaceFileByMove(temp, path) == 0;
  if (!ok) plat::DeleteFile(temp);
  return ok;
}
