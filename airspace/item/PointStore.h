#pragma once
// Outline points of the items of one file in a few large blocks instead of one
// heap block per item: a file of thousands of airspaces loads without
// thousands of allocations. Every item holding points here holds a reference;
// the blocks go with the last item.
#include <memory>
#include <vector>

#include "airspace/item/AirspaceItem.h"
#include "core/objects/ItfBase.h"

class CPointStore : public CItfBase {
 public:
  CPointStore() { Unlock(ITF_LOCK_EXCLUSIVE); }

  // Room for count points, or null when memory ran out. Called by one thread (the reader).
  CPackedPoint* Allocate(int count);

 private:
  static constexpr int kBlockPoints = 8192;
  std::vector<std::unique_ptr<CPackedPoint[]>> m_blocks;
  int m_used = kBlockPoints;
  int m_size = kBlockPoints;
};
