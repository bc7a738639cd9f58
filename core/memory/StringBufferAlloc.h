#pragma once
// Buffers of the UTF-16 string class: a header of four 32-bit fields followed by
// the characters and a terminator, from the global pool where a size class fits.
// A pool buffer gets the whole block as capacity, so the text can grow in place.
#include <cstdint>

struct StringBufferHeader {
  int32_t refs;
  int32_t length;    // characters
  int32_t capacity;  // characters, terminator not counted
  int32_t kind;

  char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
};
static_assert(sizeof(StringBufferHeader) == 16);

// Bytes asked for a text of the length: (length + 9) x 2.
uint32_t StringBufferRequest(int32_t length);
// The shared buffer of every empty text; never freed.
StringBufferHeader* GetEmptyStringBuffer();
// Length 0 gives the shared empty buffer; otherwise refs 1, the length asked and
// a terminator at it. Null for a negative length or when memory is out.
StringBufferHeader* AllocStringBuffer(int32_t length);
void FreeStringBuffer(StringBufferHeader* buffer);
