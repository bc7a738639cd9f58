#pragma once
// Scratch buffer that only grows, in whole kilobytes with 10 bytes of slack; with
// the virtual-memory flag, large buffers live in a reserved address range.
#include <cstddef>
#include <cstdint>

// Buffers above 100 KB may be placed in reserved virtual memory.
inline constexpr uint32_t BYTEBUF_VIRTUAL = 1;

class CByteBuffer {
 public:
  static constexpr int32_t kSlack = 10;
  static constexpr int32_t kVirtualAbove = 102400;
  static constexpr size_t kMinVirtualRange = 2 * 1024 * 1024;

  explicit CByteBuffer(uint32_t flags = 0) : m_flags(flags) {}
  virtual ~CByteBuffer();
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;

  // Keeps the buffer when it holds size + 10 bytes; otherwise drops it (and its
  // contents) for one of (size + 10) rounded up to whole kilobytes. Null, with
  // capacity 0, when memory is out; null for a negative size.
  virtual uint8_t* Reserve(int32_t size);
  // The data, reserving 1024 bytes first when there is no buffer.
  uint8_t* GetData();
  int32_t GetCapacity() const { return m_capacity; }
  void Free();
  // Whether the buffer lives in a reserved range, and that range's size.
  bool IsVirtual() const { return m_region != nullptr; }
  size_t GetRegionSize() const { return m_regionSize; }

 protected:
  struct Storage {
    uint8_t* data = nullptr;
    void* region = nullptr;
    size_t regionSize = 0;
    int32_t capacity = 0;
  };
  // The capacity for a request, 0 when it cannot be represented.
  static int32_t RoundCapacity(int32_t size);
  static bool Allocate(int32_t capacity, uint32_t flags, Storage* out);
  static void Release(Storage* storage);
  // Frees the current buffer and takes the given one.
  void Adopt(const Storage& storage);

  uint32_t GetFlags() const { return m_flags; }

  uint8_t* m_data = nullptr;

 private:
  void* m_region = nullptr;
  size_t m_regionSize = 0;
  int32_t m_capacity = 0;
  const uint32_t m_flags;
};
