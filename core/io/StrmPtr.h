#pragma once
// Record-pointer views: direct pointers to records or bytes of a stream, with
// a separate cursor for every thread that moves in the view.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/io/Strm.h"
#include "core/objects/SyncObj.h"

class CStrmPtr {
 public:
  CStrmPtr(const std::wstring& name, CStrm* stream, uint32_t recordSize, uint32_t recordsPerWindow,
           uint32_t baseOffset);
  virtual ~CStrmPtr() = default;
  CStrmPtr(const CStrmPtr&) = delete;
  CStrmPtr& operator=(const CStrmPtr&) = delete;

  // MovePtr with the offset and the count in records.
  virtual const uint8_t* MoveRecordPtr(int origin, int32_t recordOffset, uint32_t recordCount);
  // Pointer to at least max(record size, minLength) bytes at the calling thread's
  // new position, or null. The pointer stays valid until this thread's next move.
  virtual const uint8_t* MovePtr(int origin, int32_t offset, uint32_t minLength) = 0;
  // The calling thread's position in bytes from the start of the stream.
  virtual int64_t GetPos() = 0;

  const std::wstring& GetName() const { return m_name; }

 protected:
  std::wstring m_name;
  CStrm* m_stream;
  uint32_t m_recordSize;
  uint32_t m_recordsPerWindow;
  uint32_t m_baseOffset;
  CCritSec m_lock;
};

// Null for a null stream or a record size or window count of 0. A map view when
// the stream's content lies in memory, a cache view otherwise. The view must go
// before its stream.
std::unique_ptr<CStrmPtr> CreateStrmPtr(const std::wstring& name, CStrm* stream, int32_t recordSize,
                                        int32_t recordsPerWindow, uint32_t baseOffset);
