#pragma once
// The decoded copy of one binary airspace file, shared by all its items: each
// item holds a reference and reads its outline from it on demand. Readers use
// the bytes directly, each with its own position, so loads never interleave.
#include <cstdint>
#include <memory>

#include "core/io/StrmHeap.h"
#include "core/objects/ItfBase.h"

class CAirspaceStream : public CItfBase {
 public:
  explicit CAirspaceStream(std::unique_ptr<CStrmHeap> stream) : m_stream(std::move(stream)) {}
  const wchar_t* GetClassName() const override { return L"CAirspaceStream"; }

  CStrmHeap* GetStream() const { return m_stream.get(); }
  const uint8_t* Data() const { return static_cast<const uint8_t*>(m_stream->GetHandle()); }
  uint32_t Size() const { return m_stream->GetSize(); }

 private:
  std::unique_ptr<CStrmHeap> m_stream;
};
