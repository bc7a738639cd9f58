#include "core/objects/ItfPresize.h"

#include <algorithm>

#include "core/objects/ItfContainer.h"

namespace {
// An estimate never asks for more than 32 MB of entries at once; past that the
// array grows by this much at a time, still without copying it over and over.
constexpr int64_t kLargestStep = int64_t(1) << 22;
}  // namespace

CItfPresize::CItfPresize(CItfContainer& container, int64_t expected) : m_container(container) {
  const auto step = int32_t(std::clamp<int64_t>(expected, 0, kLargestStep));
  m_container.SetSize(m_container.GetCount(), step);
}

CItfPresize::~CItfPresize() {
  m_container.SetSize(m_container.GetCount(), 0);
  m_container.FreeExtra();
}
