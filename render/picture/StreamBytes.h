#pragma once
// The bytes of a stream from an offset to its end, through a record-pointer view.
#include <cstdint>
#include <memory>

class CStrm;
class CStrmPtr;

struct StreamBytes {
  std::unique_ptr<CStrmPtr> view;
  const uint8_t* data = nullptr;
  uint32_t size = 0;  // bytes from the offset on
};

// False for a null stream, an empty one or an offset at or past its end.
bool ViewStream(const wchar_t* name, CStrm* stream, uint32_t offset, StreamBytes* bytes);
