/*
 * Hands out runs of points from shared blocks; starting a new block keeps the old ones, so earlier
 * runs stay valid.
 */
#include "airspace/item/PointStore.h"

#include <new>

CPackedPoint* CPointStore::Allocate(int count) {
  if (count <= 0) return nullptr;
  // The rest of a block too short for the run stays unused.
  if (m_size - m_used < count) {
    const int size = count > kBlockPoints ? count : kBlockPoints;
    std::unique_ptr<CPackedPoint[]> block(new (std::nothrow) CPackedPoint[static_cast<size_t>(size)]);
    if (!block) return nullptr;
    m_blocks.push_back(std::move(block));
    m_used = 0;
    m_size = size;
  }
  CPackedPoint* points = m_blocks.back().get() + m_used;
  m_used += count;
  return points;
}
