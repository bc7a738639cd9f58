#pragma once
// A growable memory stream that owns its block: the recovery state files and
// files loaded whole before parsing. Appends double the block.
#include "core/io/Strm.h"

class CStrmHeap : public CStrm {
 public:
  CStrmHeap();
  ~CStrmHeap() override;

  uint32_t Read(void* buffer, uint32_t length, uint32_t* count) override;
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* count) override;
  // Seeking beyond the end grows the content to the new position.
  uint32_t Seek(int32_t offset, int origin, uint32_t* newPosition) override;
  // Below the first block's size the block shrinks back to it.
  uint32_t SetSize(uint32_t size) override;
  uint32_t GetBuffer(uint8_t** data, uint32_t* size) override;
  void* GetHandle() override { return m_data; }

  uint32_t GetCapacity() const { return m_capacity; }
  uint32_t GetSize() const { return m_size; }
  uint32_t GetPosition() const { return m_position; }

  static constexpr uint32_t kFirstBlock = 4000;

 private:
  bool GrowFor(uint64_t needed);

  uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
  uint32_t m_position = 0;
  uint32_t m_capacity = 0;
};
