#include "core/xml/XmlFileAccess.h"

#include <vector>

#include "core/thread/LogFile.h"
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
  const int rc = plat::ReadFileContent(path, bytes, kMaxWholeFile);
  // Refused for its size (a document takes ten times its bytes in memory):
  // said, since the caller only sees a file that did not read.
  if (rc == plat::kFsDenied)
    LogWrite(L"XML: " + path + L" is larger than " + std::to_wstring(kMaxWholeFile >> 20) +
             L" MB or may not be read; it is not read");
  else if (rc == plat::kFsNotAFile)
    LogWrite(L"XML: " + path + L" is not a regular file; it is not read");
  return rc == plat::kFsOk;
}

bool ReplaceFile(const std::wstring& path, const std::string& bytes, int* result) {
  const int rc = plat::ReplaceFileContent(path, bytes.data(), bytes.size());
  if (result) *result = rc;
  return rc == plat::kFsOk;
}

}  // namespace xmlfile
