/*
 * Takes each string buffer from a size class or the object heap and records the source in the
 * header's kind, which FreeStringBuffer follows to give it back. Pool blocks are returned by
 * working out the size class again from the stored capacity, so capacity must not change during a
 * buffer's life.
 */
#include "core/memory/StringBufferAlloc.h"

#include <cstdlib>
#include <new>

#include "core/memory/FixedAllocPool.h"

namespace {
struct EmptyBuffer {
  StringBufferHeader header;
  char16_t terminator;
};
EmptyBuffer g_empty = {{-1, 0, 0, 0}, 0};

// Keeps the request within int32_t: the longest text, 1073741814, asks for 2147483646 bytes.
constexpr int32_t kMaxLength = (INT32_MAX / 2) - 9;
}  // namespace

uint32_t StringBufferRequest(int32_t length) { return (uint32_t(length) + 9) * 2; }

StringBufferHeader* GetEmptyStringBuffer() { return &g_empty.header; }

StringBufferHeader* AllocStringBuffer(int32_t length) {
  if (length == 0) return &g_empty.header;
  if (length < 0 || length > kMaxLength) return nullptr;
  const uint32_t request = StringBufferRequest(length);
  StringBufferHeader* buffer = nullptr;
  if (CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), request, nullptr)) {
    uint8_t kind = 0;
    buffer = static_cast<StringBufferHeader*>(c->Alloc(&kind));
    if (!buffer) return nullptr;
    // A 64-byte block gives (64 - 16) / 2 - 1 = 23 characters, and StringBufferRequest(23) is 64
    // again, so the free finds the same class.
    buffer->capacity = int32_t((c->GetBlockSize() - sizeof(StringBufferHeader)) / 2 - 1);
    buffer->kind = kind;
  } else {
    buffer = static_cast<StringBufferHeader*>(::operator new(request, std::nothrow));
    if (!buffer) return nullptr;
    buffer->capacity = length;
    buffer->kind = kAllocObjectHeap;
  }
  buffer->refs = 1;
  buffer->length = length;
  buffer->Chars()[length] = 0;
  return buffer;
}

void FreeStringBuffer(StringBufferHeader* buffer) {
  if (!buffer || buffer == &g_empty.header) return;
  if (buffer->kind & kAllocObjectHeap) {
    ::operator delete(buffer);
  } else if (buffer->kind & kAllocCHeap) {
    std::free(buffer);
  } else if (CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), StringBufferRequest(buffer->capacity), nullptr)) {
    c->Free(buffer, uint8_t(buffer->kind));
  }
}
