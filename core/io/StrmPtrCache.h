#pragma once
// The record-pointer view of a stream read through windows: each thread has its
// own window buffer, reloaded from the stream (under its lock) as it moves.
#include <vector>

#include "core/memory/ByteBuffer.h"
#include "core/io/StrmPtr.h"

class CStrmPtrCache : public CStrmPtr {
 public:
  CStrmPtrCache(const std::wstring& name, CStrm* stream, uint32_t recordSize, uint32_t recordsPerWindow,
                uint32_t baseOffset);

  const uint8_t* MovePtr(int origin, int32_t offset, uint32_t minLength) override;
  int64_t GetPos() override;

 private:
  struct Cursor {
    std::thread::id thread;
    CByteBuffer window{BYTEBUF_VIRTUAL};  // large windows may live in reserved memory
    uint32_t bytesRead = 0;
    int64_t position = 0;
    int64_t windowStart = 0;
  };
  Cursor* GetData();
  bool Load(Cursor& cursor, int64_t start, uint32_t length);

  int64_t m_streamSize;
  std::vector<std::unique_ptr<Cursor>> m_cursors;
};
