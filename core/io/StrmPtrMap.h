#pragma once
// The record-pointer view of a stream whose whole content lies in memory.
#include "core/io/StrmPtr.h"

class CStrmPtrMap : public CStrmPtr {
 public:
  CStrmPtrMap(const std::wstring& name, CStrm* stream, uint32_t recordSize, uint32_t recordsPerWindow,
              uint32_t baseOffset, const uint8_t* data, uint32_t size);

  const uint8_t* MovePtr(int origin, int32_t offset, uint32_t minLength) override;
  int64_t GetPos() override;

 private:
  struct Cursor {
    std::thread::id thread;
    int64_t offset;  // from the data's start
  };
  Cursor& GetCursor();

  const uint8_t* m_data;
  uint32_t m_size;
  std::vector<std::unique_ptr<Cursor>> m_cursors;
};
