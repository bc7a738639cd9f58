/*
 * Holds what the two kinds of record view share: the conversion from record units to byte units,
 * and the factory that picks the view. A move in records ends in the chosen view's own MovePtr,
 * which does the range check.
 */
#include "core/io/StrmPtr.h"

#include "core/io/StrmPtrCache.h"
#include "core/io/StrmPtrMap.h"

CStrmPtr::CStrmPtr(const std::wstring& name, CStrm* stream, uint32_t recordSize, uint32_t recordsPerWindow,
                   uint32_t baseOffset)
    : m_name(name),
      m_stream(stream),
      m_recordSize(recordSize),
      m_recordsPerWindow(recordsPerWindow),
      m_baseOffset(baseOffset) {}

const uint8_t* CStrmPtr::MoveRecordPtr(int origin, int32_t recordOffset, uint32_t recordCount) {
  // Both products are taken in 64 bits, since 70000 records of 65536 bytes would wrap in 32. A
  // result that MovePtr's parameters cannot hold gives null and leaves the cursor where it was.
  int64_t offset = int64_t(recordOffset) * m_recordSize;
  uint64_t length = uint64_t(recordCount) * m_recordSize;
  if (offset < INT32_MIN || offset > INT32_MAX || length > UINT32_MAX) return nullptr;
  return MovePtr(origin, static_cast<int32_t>(offset), static_cast<uint32_t>(length));
}

std::unique_ptr<CStrmPtr> CreateStrmPtr(const std::wstring& name, CStrm* stream, int32_t recordSize,
                                        int32_t recordsPerWindow, uint32_t baseOffset) {
  if (!stream || recordSize <= 0 || recordsPerWindow <= 0) return nullptr;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (stream->GetBuffer(&data, &size) == STRM_OK && data)
    return std::make_unique<CStrmPtrMap>(name, stream, recordSize, recordsPerWindow, baseOffset, data, size);
  return std::make_unique<CStrmPtrCache>(name, stream, recordSize, recordsPerWindow, baseOffset);
}
