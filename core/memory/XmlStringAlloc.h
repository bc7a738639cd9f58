#pragma once
// Storage of the XML library's strings: a header (length, capacity, kind) with
// the characters right behind it, from the global pool where a size class fits.
#include <cstdint>

struct XmlStringRep {
  uint32_t length;
  uint32_t capacity;
  uint8_t kind;  // 0 only for the shared empty representation

  // The characters follow the kind directly.
  char* Chars() { return reinterpret_cast<char*>(&kind + 1); }
};

// Bytes asked for a capacity: (capacity + 15) rounded down to a multiple of 4.
uint32_t XmlStringRequest(uint32_t capacity);
// The one static empty representation; never freed.
XmlStringRep* GetEmptyXmlString();
// Capacity 0 gives the empty representation; otherwise a pool block (kind 1 or
// the class's fall-back 2) or the object heap (kind 4). Null when memory is out.
XmlStringRep* AllocXmlString(uint32_t length, uint32_t capacity);
void FreeXmlString(XmlStringRep* rep);
