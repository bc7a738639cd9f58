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
  // The file's point units and sub-record size, the same for all its items;
  // set by the reader before any item is shared.
  void SetLayout(double coordinateScale, int elementSize) {
    m_coordinateScale = coordinateScale;
    m_elementSize = elementSize;
  }
  double CoordinateScale() const { return m_coordinateScale; }  // radians per unit of a point delta
  int ElementSize() const { return m_elementSize; }             // bytes of one sub-record

 private:
  std::unique_ptr<CStrmHeap> m_stream;
  double m_coordinateScale = 0.0;
  int m_elementSize = 0;
};
