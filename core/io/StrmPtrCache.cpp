/*
 * Serves stream records through one buffer per thread. MovePtr fetches the calling thread's cursor
 * from GetData, moves its position and answers from the loaded window when the bytes lie in it;
 * otherwise Load refills the window first. The stream is measured once, at construction, and later
 * range checks use that figure. m_lock guards the cursor list, while the stream's own lock guards
 * its position during a load.
 */
#include "core/io/StrmPtrCache.h"

#include <algorithm>

#include "core/io/StrmPtrReport.h"
#include "core/io/StrmUtil.h"
#include "platform/os/text/text.h"

CStrmPtrCache::CStrmPtrCache(const std::wstring& name, CStrm* stream, uint32_t recordSize,
                             uint32_t recordsPerWindow, uint32_t baseOffset)
    : CStrmPtr(name, stream, recordSize, recordsPerWindow, baseOffset), m_streamSize(GetStreamSize(stream)) {}

bool CStrmPtrCache::Load(Cursor& cursor, int64_t start, uint32_t length) {
  uint8_t* window = length <= INT32_MAX ? cursor.window.Reserve(static_cast<int32_t>(length)) : nullptr;
  if (!window) {
    cursor.bytesRead = 0;
    return false;
  }
  uint32_t got = 0;
  // The lock spans seek and read because the cursors of all threads share the stream's one
  // position.
  m_stream->Lock();
  if (m_stream->Seek(static_cast<int32_t>(start), STRM_BEGIN, nullptr) == STRM_OK)
    m_stream->Read(window, length, &got);
  m_stream->Unlock();
  cursor.windowStart = start;
  // A short read still returns true; MovePtr then tests whether the bytes it needs arrived.
  cursor.bytesRead = got;
  return true;
}

CStrmPtrCache::Cursor* CStrmPtrCache::GetData() {
  CCritSecLock lock(m_lock);
  const auto self = std::this_thread::get_id();
  for (auto& cursor : m_cursors)
    if (cursor->thread == self) return cursor.get();
  const std::string name = plat::WideToUtf8(m_name);
  ReportStrmPtr("CStrmPtrCache::GetData [%s] creating new data object", name.c_str());
  auto cursor = std::make_unique<Cursor>();
  cursor->thread = self;
  cursor->position = m_baseOffset;
  // The cursor joins the list after its first load succeeds, so a thread that ran out of memory
  // starts afresh on its next call.
  if (!Load(*cursor, m_baseOffset, m_recordSize * m_recordsPerWindow)) {
    ReportStrmPtr("CStrmPtrCache::GetData [%s] FATAL FAIL, out of memory", name.c_str());
    return nullptr;
  }
  m_cursors.push_back(std::move(cursor));
  return m_cursors.back().get();
}

const uint8_t* CStrmPtrCache::MovePtr(int origin, int32_t offset, uint32_t minLength) {
  Cursor* cursor = GetData();
  if (!cursor) return nullptr;
  const int64_t need = std::max(m_recordSize, minLength);
  const int64_t previous = cursor->position;
  switch (origin) {
    case STRM_BEGIN: cursor->position = int64_t(m_baseOffset) + offset; break;
    case STRM_CURRENT: cursor->position += offset; break;
    case STRM_END_POS: cursor->position = m_streamSize + offset; break;
    default: break;
  }
  const int64_t pos = cursor->position;
  // The position has already moved here, so after a refused move GetPos and the next STRM_CURRENT
  // move count from the refused place.
  if (pos < m_baseOffset || pos + need > m_streamSize) {
    ReportStrmPtr("CStrmPtrCache::MovePtr FATAL FAIL, out of range");
    return nullptr;
  }
  auto inWindow = [&] { return cursor->windowStart <= pos && pos + need <= cursor->windowStart + cursor->bytesRead; };
  if (inWindow()) return cursor->window.GetData() + (pos - cursor->windowStart);

  // A load is a whole window, or more when more is asked for, so that walking
  // record by record reads the file once per window.
  const uint32_t load = static_cast<uint32_t>(std::max<int64_t>(int64_t(m_recordSize) * m_recordsPerWindow, need));
  int64_t start = pos;
  if (pos < previous) {  // walking backwards: end the window just after the requested bytes
    // With 100-byte records, 10 to a window and base 0, stepping back from 5000 to 4900 gives 4900
    // + 100 - 1000 = 4000. The window then covers 4000 to 5000, and the next nine steps back need
    // no read.
    start = pos + need - load;
    if (start <= m_baseOffset || pos <= m_baseOffset) start = m_baseOffset;
  }
  if (!Load(*cursor, start, load)) {
    ReportStrmPtr("CStrmPtrCache::MovePtr FATAL FAIL, out of memory");
    return nullptr;
  }
  if (!inWindow()) {
    // Where it was asked, what was loaded and what came: a stream shorter
    // than its measured size, or one that stopped reading.
    ReportStrmPtr("CStrmPtrCache::MovePtr(%X - %s - %d): FATAL FAIL, not enough bytes read - %d %d %d %d %d %d %d %d %d",
                  origin, plat::WideToUtf8(m_name).c_str(), offset, static_cast<int>(pos), static_cast<int>(need),
                  static_cast<int>(start), static_cast<int>(load), static_cast<int>(cursor->bytesRead),
                  static_cast<int>(m_recordSize), static_cast<int>(m_recordsPerWindow), static_cast<int>(m_baseOffset),
                  static_cast<int>(m_streamSize));
    return nullptr;
  }
  return cursor->window.GetData() + (pos - cursor->windowStart);
}

int64_t CStrmPtrCache::GetPos() {
  Cursor* cursor = GetData();
  return cursor ? cursor->position : -1;
}
