/*
 * Provides scratch memory whose contents do not survive growth. Reserve works out a capacity,
 * Allocate chooses between the C heap and a reserved address range, and Adopt records the result;
 * a non-null region later tells Release which way to give it back. Pointers handed out hold only
 * until the buffer grows or is freed.
 */
#include "core/memory/ByteBuffer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/os/system/vmem.h"

CByteBuffer::~CByteBuffer() { Free(); }

int32_t CByteBuffer::RoundCapacity(int32_t size) {
  // Summed in 64 bits, as a size near INT32_MAX would overflow: 1014 gives 1024, 1015 gives 2048.
  // The 0 for too large a result makes Allocate fail.
  const int64_t rounded = (int64_t(size) + kSlack + 1023) / 1024 * 1024;
  return rounded > INT32_MAX ? 0 : int32_t(rounded);
}

bool CByteBuffer::Allocate(int32_t capacity, uint32_t flags, Storage* out) {
  *out = Storage{};
  if (capacity <= 0) return false;
  if ((flags & BYTEBUF_VIRTUAL) && capacity > kVirtualAbove) {
    const size_t range = std::max<size_t>(size_t(capacity), kMinVirtualRange);
    void* region = plat::ReserveAddressRange(range);
    if (region && plat::CommitRange(region, size_t(capacity))) {
      *out = {static_cast<uint8_t*>(region), region, range, capacity};
      return true;
    }
    // A range that could not be committed is returned, and malloc is tried instead.
    if (region) plat::ReleaseAddressRange(region, range);
  }
  auto* data = static_cast<uint8_t*>(std::malloc(size_t(capacity)));
  if (!data) return false;
  *out = {data, nullptr, 0, capacity};
  return true;
}

void CByteBuffer::Release(Storage* s) {
  if (s->region) {
    plat::DecommitRange(s->region, size_t(s->capacity));
    plat::ReleaseAddressRange(s->region, s->regionSize);
  } else {
    std::free(s->data);
  }
  *s = Storage{};
}

void CByteBuffer::Adopt(const Storage& storage) {
  Free();
  m_data = storage.data;
  m_region = storage.region;
  m_regionSize = storage.regionSize;
  m_capacity = storage.capacity;
}

uint8_t* CByteBuffer::Reserve(int32_t size) {
  if (size < 0) return nullptr;
  if (m_data && int64_t(m_capacity) >= int64_t(size) + kSlack) return m_data;
  // Freed before allocating, so the two buffers never coexist; a failed allocation leaves none.
  Free();
  Storage storage;
  if (Allocate(RoundCapacity(size), m_flags, &storage)) Adopt(storage);
  return m_data;
}

uint8_t* CByteBuffer::GetData() {
  if (!m_data) Reserve(1024);
  return m_data;
}

void CByteBuffer::Free() {
  Storage current{m_data, m_region, m_regionSize, m_capacity};
  if (current.data) Release(&current);
  m_data = nullptr;
  m_region = nullptr;
  m_regionSize = 0;
  m_capacity = 0;
}
