#include "core/xml/XmlFileAccess.h"

#include <vector>

#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"

namespace xmlfile {

bool ReadInPieces(const std::wstring& path, size_t pieceSize,
                  const std::function<bool(const char*, size_t)>& sink) {
  plat::File file;
  if (file.Open(path, plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING) != plat::kFsOk) return false;
  std::vector<char> buf(pieceSize);
  for (;;) {
    uint32_t count = 0;
    if (file.Read(buf.data(), static_cast<uint32_t>(buf.size()), &count) != plat::kFsOk) return false;
    if (count == 0 || !sink(buf.data(), count)) return true;
  }
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  return plat::ReadFileContent(path, bytes) == plat::kFsOk;
}

bool ReplaceFile(const std::wstring& path, const std::string& bytes, int* result) {
  const int rc = plat::ReplaceFileContent(path, bytes.data(), bytes.size());
  if (result) *result = rc;
  return rc == plat::kFsOk;
}

}  // namespace xmlfile
