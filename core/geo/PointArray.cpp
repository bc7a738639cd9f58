/*
 * Keeps a contiguous run of points in one owned buffer and shifts them about within it. The
 * filling constructors, Copy, SetAtGrow and the inserts all go through SetSize, which sets the
 * length and calls Reserve when the capacity is too small. Growth replaces the buffer, so pointers
 * and references taken earlier no longer hold after such a call.
 */
#include "core/geo/PointArray.h"

#include <algorithm>

namespace {

constexpr int kLeastPointStep = 4;
constexpr int kMostPointStep = 1024;

}  // namespace

CPointArray::CPointArray(const SFloatPoint* points, int count, float scale, float dx, float dy) {
  SetSize(count);
  for (int i = 0; i < m_size; ++i) {
    const float x = points[i].x * scale + dx, y = points[i].y * scale + dy;
    m_data[i] = {static_cast<plat::LONG>(x), static_cast<plat::LONG>(y)};
  }
}

CPointArray::CPointArray(const plat::POINT* points, int count) {
  SetSize(count);
  std::copy(points, points + m_size, begin());
}

CPointArray::CPointArray(const CPointArray& other) { Copy(other); }

CPointArray& CPointArray::operator=(const CPointArray& other) {
  if (this != &other) Copy(other);
  return *this;
}

CPointArray::CPointArray(CPointArray&& other) noexcept
    : m_data(std::move(other.m_data)), m_size(other.m_size), m_capacity(other.m_capacity), m_growBy(other.m_growBy) {
  // The source has given up its buffer, so its counts must drop to zero with it; its step stays.
  other.m_size = other.m_capacity = 0;
}

CPointArray& CPointArray::operator=(CPointArray&& other) noexcept {
  m_data = std::move(other.m_data);
  m_size = other.m_size;
  m_capacity = other.m_capacity;
  m_growBy = other.m_growBy;
  other.m_size = other.m_capacity = 0;
  return *this;
}

void CPointArray::Reserve(int size) {
  // Runs before SetSize updates m_size, so the step comes from the old size: 100 points in a full
  // buffer of 100 give 100 / 8 = 12, and asking for 101 makes room for 112.
  const int step = m_growBy != 0 ? m_growBy : std::clamp(m_size / 8, kLeastPointStep, kMostPointStep);
  const int capacity = std::max(size, m_capacity + step);
  auto grown = std::make_unique<plat::POINT[]>(static_cast<size_t>(capacity));
  std::copy(begin(), end(), grown.get());
  m_data = std::move(grown);
  m_capacity = capacity;
}

void CPointArray::SetSize(int size, int growBy) {
  if (growBy != -1) m_growBy = growBy;
  size = std::max(size, 0);
  if (size == 0) {
    m_data.reset();
    m_size = m_capacity = 0;
    return;
  }
  if (!m_data) {
    m_data = std::make_unique<plat::POINT[]>(static_cast<size_t>(size));
    m_capacity = size;
  } else if (size > m_capacity) {
    Reserve(size);
  }
  // Spare capacity can still hold points left behind by RemoveAt or a shrink, so they are cleared
  // before they come back into use.
  if (size > m_size) std::fill(m_data.get() + m_size, m_data.get() + size, plat::POINT{0, 0});
  m_size = size;
}

void CPointArray::SetAtGrow(int index, int x, int y) {
  if (index >= m_size) SetSize(index + 1);
  m_data[index] = {x, y};
}

void CPointArray::InsertAt(int index, int x, int y, int count) {
  if (count <= 0) return;
  const int old = m_size;
  if (index >= old) {
    SetSize(index + count);
  } else {
    SetSize(old + count);
    // The ranges overlap, so the move runs from the last point down: with 5 points and 2 inserted
    // at 1, points 1 to 4 go to 3 to 6.
    std::move_backward(m_data.get() + index, m_data.get() + old, m_data.get() + old + count);
  }
  std::fill(m_data.get() + index, m_data.get() + index + count, plat::POINT{x, y});
}

void CPointArray::InsertAt(int index, const CPointArray& other) {
  if (other.m_size == 0) return;
  const CPointArray source = other;  // other may be this array
  InsertAt(index, 0, 0, source.m_size);
  std::copy(source.begin(), source.end(), m_data.get() + index);
}

void CPointArray::RemoveAt(int index, int count) {
  std::move(m_data.get() + index + count, end(), m_data.get() + index);
  m_size -= count;
}

int CPointArray::Append(const CPointArray& other) {
  const int first = m_size;
  InsertAt(first, other);
  return first;
}

void CPointArray::Copy(const CPointArray& other) {
  if (this == &other) return;
  // The length is taken over but not the step: this array keeps its own m_growBy.
  SetSize(other.m_size);
  std::copy(other.begin(), other.end(), begin());
}

void CPointArray::FreeExtra() {
  if (m_size == m_capacity) return;
  if (m_size == 0) {
    SetSize(0);
    return;
  }
  auto exact = std::make_unique<plat::POINT[]>(static_cast<size_t>(m_size));
  std::copy(begin(), end(), exact.get());
  m_data = std::move(exact);
  m_capacity = m_size;
}
