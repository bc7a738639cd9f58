#include "core/objects/ItfPresize.h"

#include <algorithm>

#include "core/objects/ItfContainer.h"

CItfPresize::CItfPresize(CItfContainer& container, int64_t expected) : m_container(container) {
  const auto step = int32_t(std::clamp<int64_t>(expected, 0, INT32_MAX / 2));
  m_container.SetSize(m_container.GetCount(), step);
}

CItfPresize::~CItfPresize() {
  m_container.SetSize(m_container.GetCount(), 0);
  m_container.FreeExtra();
}
