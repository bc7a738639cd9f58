/*
 * Takes the CUP text, the picture key and single pictures out of a CUPX file. Opened without an
 * offset, the file gives its points archive, with text and key; opened with the size of the
 * picture part, it gives the pictures. ReadCupx measures that size and stores it in the
 * loaded-file record, and ReadCupxPicture needs it as its archiveOffset.
 */
#include <algorithm>
#include <limits>

#include "core/io/StrmHeap.h"
#include "core/io/ZipArchive.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cupx/Cupx.h"

namespace {

constexpr const char* kPointsMember = "POINTS.CUP";
constexpr const char* kKeyMember = "PICS.KEY";

bool IsPlainName(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos;
}

}  // namespace

bool ReadCupx(CWpContainerBase& container, const std::wstring& path, int32_t& count, int32_t fileIndex) {
  CWpLoadedFile record;
  if (!container.GetLoadedFile(fileIndex, record)) return false;
  ZipHandle zip = ZipOpenRead(path);
  if (!zip) return false;
  CStrmHeap points;
  const int result = UnzipMember(zip, kPointsMember, &points, kCupxMostPointsBytes);
  ZipCloseRead(zip);
  uint64_t pictureBytes = 0;
  // The start of the points archive is also the length of the picture part before it. It is passed
  // on in 32 bits, so a start of 4 GiB or more is refused.
  if (result != kUnzipDone || !ZipArchiveStart(path, 0, pictureBytes) ||
      pictureBytes > std::numeric_limits<uint32_t>::max())
    return false;
  container.SetLoadedFileArchiveOffset(fileIndex, uint32_t(pictureBytes));
  return container.ReadCupOfFile(&points, count, fileIndex);
}

int ReadCupxPicture(const std::wstring& path, uint32_t archiveOffset, const std::wstring& picture, CStrm* sink) {
  if (!IsPlainName(picture)) return kUnzipFailed;
  if (archiveOffset == 0) return kUnzipMissing;
  ZipHandle zip = ZipOpenRead(path, archiveOffset);
  if (!zip) return kUnzipMissing;
  const int result = UnzipMemberAnySeparator(zip, L"PICS/" + picture, sink, kCupxMostPictureBytes);
  ZipCloseRead(zip);
  return result;
}

bool ReadCupxPictureKey(const std::wstring& path, uint8_t key[kCupxKeyBytes]) {
  ZipHandle zip = ZipOpenRead(path);
  if (!zip) return false;
  CStrmHeap stream;
  const int result = UnzipMember(zip, kKeyMember, &stream, kCupxKeyBytes);
  ZipCloseRead(zip);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  stream.GetBuffer(&data, &size);
  // The member may give 16 bytes at most, and a shorter one fails here, before key is touched.
  if (result != kUnzipDone || size != kCupxKeyBytes || !data) return false;
  std::copy_n(data, kCupxKeyBytes, key);
  return true;
}
