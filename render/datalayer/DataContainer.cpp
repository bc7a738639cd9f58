#include "render/datalayer/DataContainer.h"

#include <cstring>

#include "core/io/StrmFile.h"
#include "core/io/StrmUtil.h"
#include "core/text/Checksum.h"

namespace {

// Largest record read into memory; a larger length comes from a damaged file.
constexpr uint32_t kLargestRecord = 64u << 20;

std::wstring MetaPath(const std::wstring& path) {
  const size_t dot = path.find_last_of(L'.');
  const size_t slash = path.find_last_of(L"\\/");
  const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + L".meta";
}

bool ReadAll(CStrm* stream, uint32_t offset, uint32_t length, std::vector<uint8_t>& out) {
  out.resize(length);
  uint32_t count = 0;
  if (stream->Seek(static_cast<int32_t>(offset), STRM_BEGIN, nullptr) != STRM_OK) return false;
  if (length == 0) return true;
  return stream->Read(out.data(), length, &count) == STRM_OK && count == length;
}

}  // namespace

const wchar_t* DataContainerStatusText(int status) {
  switch (status) {
    case kContainerOk: return L"OK";
    case kContainerNotOpenable: return L"the file cannot be opened";
    case kContainerMetaFileUnreadable: return L"its \".meta\" file cannot be read";
    case kContainerMetaMissing: return L"it holds no meta record";
    case kContainerMetaUnparsable: return L"its meta data cannot be read";
    case kContainerMetaCheckFailed: return L"its meta record fails its check";
    case kStoreSizeTooLarge: return L"the file is shorter than its header says (cut off)";
    case kStoreBadSignature:
    case kStoreBadMagic: return L"it is no tile database";
    default: return L"it cannot be read as a tile database";
  }
}

CDataContainer::CDataContainer() = default;
CDataContainer::~CDataContainer() { Close(); }

void CDataContainer::Close() {
  m_store.Close();
  m_stream.reset();
  m_meta = CDataMeta();
}

bool CDataContainer::ReadMeta(int* status) {
  std::vector<uint8_t> text;
  if (std::unique_ptr<CStrmFile> file = OpenFileStream(MetaPath(m_path))) {
    const uint32_t size = GetStreamSize(file.get());
    if (size > kLargestRecord || !ReadAll(file.get(), 0, size, text)) {
      *status = kContainerMetaFileUnreadable;
      return false;
    }
    if (!ParseDataMeta(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), m_meta)) {
      *status = kContainerMetaUnparsable;
      return false;
    }
    return true;
  }
  std::vector<uint8_t> check;
  uint32_t checkLength = 4;
  if (!ReadRecord("meta", text, &check, &checkLength)) {
    *status = kContainerMetaMissing;
    return false;
  }
  if (!ParseDataMeta(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), m_meta)) {
    *status = kContainerMetaUnparsable;
    return false;
  }
  if (checkLength && !VerifyCheck(text, -1, check, checkLength)) {
    *status = kContainerMetaCheckFailed;
    return false;
  }
  return true;
}

void CDataContainer::Open(const std::wstring& path, int* status) {
  *status = kContainerOk;
  Close();
  m_path = path;
  m_stream = OpenFileStream(path);
  if (!m_stream) {
    *status = kContainerNotOpenable;
    return Close();
  }
  const int code = m_store.Open(m_stream.get());
  if (code < 0) {
    *status = code;
    return Close();
  }
  if (!ReadMeta(status)) Close();
}

bool CDataContainer::ReadRecord(const std::string& key, std::vector<uint8_t>& data, std::vector<uint8_t>* check,
                                uint32_t* checkLength) {
  CCritSecLock lock(m_lock);
  data.clear();
  if (check) check->clear();
  uint32_t length = 0;
  const uint32_t at = m_stream ? m_store.Find(key.data(), static_cast<uint32_t>(key.size()), &length) : 0;
  if (at == 0 || length > kLargestRecord || uint64_t{at} + length > m_store.GetFileSize()) {
    if (checkLength) *checkLength = 0;
    return false;
  }
  if (!ReadAll(m_stream.get(), at, length, data)) {
    data.clear();
    return false;
  }
  if (check && checkLength && *checkLength) {
    uint32_t count = 0;
    check->resize(*checkLength);
    if (m_stream->Read(check->data(), *checkLength, &count) != STRM_OK || count != *checkLength) {
      check->clear();
      *checkLength = 0;
    }
  }
  return true;
}

bool CDataContainer::VerifyCheck(const std::vector<uint8_t>& data, int adjustment, const std::vector<uint8_t>& check,
                                 uint32_t checkLength) const {
  if (checkLength == 0) return true;
  if (m_meta.version != 2) return true;
  const int64_t length = static_cast<int64_t>(data.size()) + adjustment;
  if (length < 0) return true;  // nothing to reach
  const uint32_t adler = Adler32Update(1, data.data(), static_cast<size_t>(length));
  if (check.size() < 4) return true;
  uint32_t stored;
  std::memcpy(&stored, check.data(), 4);
  return stored == adler;
}

bool CDataContainer::FetchTile(std::vector<uint8_t>& data, const std::string& prefix, int x, int y, int zoom,
                               std::string& currentKey) {
  if (!m_stream) return false;
  const std::string key = prefix + std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y);
  if (key == currentKey) return true;
  uint32_t checkLength = m_meta.version == 2 ? 4 : 0;
  std::vector<uint8_t> check;
  if (!ReadRecord(key, data, &check, &checkLength) || !VerifyCheck(data, 0, check, checkLength)) return false;
  currentKey = key;
  return true;
}
