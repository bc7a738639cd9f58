#pragma once
// A stream over a caller's memory block; it never owns the bytes.
#include "core/io/Strm.h"

class CStrmMem : public CStrm {
 public:
  CStrmMem() = default;
  CStrmMem(const void* data, uint32_t size) { SetBuffer(data, size); }

  // Makes the caller's block the stream's content (no copy), position 0.
  void SetBuffer(const void* data, uint32_t size);

  uint32_t Read(void* buffer, uint32_t length, uint32_t* count) override;
  // Writing hands over a new block, as SetBuffer does.
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* count) override;
  uint32_t Seek(int32_t offset, int origin, uint32_t* newPosition) override;
  uint32_t SetSize(uint32_t) override { return STRM_INVALID; }
  uint32_t GetBuffer(uint8_t** data, uint32_t* size) override;
  void* GetHandle() override { return const_cast<uint8_t*>(m_data); }

 private:
  const uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
  uint32_t m_position = 0;
};

// Shared by the memory and heap streams.
uint32_t ReadFromBlock(const uint8_t* data, uint32_t size, uint32_t& position, void* buffer, uint32_t length,
                       uint32_t* count);
// The position an origin and offset give; false when it is negative or origin unknown.
bool ResolveSeek(int64_t current, int64_t size, int32_t offset, int origin, int64_t& result);
