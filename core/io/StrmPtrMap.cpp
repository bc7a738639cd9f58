/*
 * Answers moves with pointers straight into the stream's memory, so nothing is read or copied.
 * GetCursor finds or creates the calling thread's cursor under m_lock, and MovePtr moves it and
 * checks the range. The data must outlive the view.
 */
#include "core/io/StrmPtrMap.h"

#include <algorithm>

#include "core/io/StrmPtrReport.h"

CStrmPtrMap::CStrmPtrMap(const std::wstring& name, CStrm* stream, uint32_t recordSize, uint32_t recordsPerWindow,
                         uint32_t baseOffset, const uint8_t* data, uint32_t size)
    : CStrmPtr(name, stream, recordSize, recordsPerWindow, baseOffset), m_data(data), m_size(size) {}

CStrmPtrMap::Cursor& CStrmPtrMap::GetCursor() {
  CCritSecLock lock(m_lock);
  const auto self = std::this_thread::get_id();
  for (auto& cursor : m_cursors)
    if (cursor->thread == self) return *cursor;
  m_cursors.push_back(std::make_unique<Cursor>(Cursor{self, m_baseOffset}));
  return *m_cursors.back();
}

const uint8_t* CStrmPtrMap::MovePtr(int origin, int32_t offset, uint32_t minLength) {
  Cursor& cursor = GetCursor();
  switch (origin) {
    case STRM_BEGIN: cursor.offset = int64_t(m_baseOffset) + offset; break;
    case STRM_CURRENT: cursor.offset += offset; break;
    case STRM_END_POS: cursor.offset = int64_t(m_size) + offset; break;
    default: break;
  }
  const int64_t need = std::max(m_recordSize, minLength);
  // With 16-byte records in 100 bytes, offset 84 is the last one accepted. A refused move keeps
  // its new offset, which the next STRM_CURRENT move starts from.
  if (cursor.offset < m_baseOffset || cursor.offset + need > m_size) {
    ReportStrmPtr("CStrmPtrMap::MovePtr FATAL FAIL, out of range!");
    return nullptr;
  }
  return m_data + cursor.offset;
}

int64_t CStrmPtrMap::GetPos() { return GetCursor().offset; }
