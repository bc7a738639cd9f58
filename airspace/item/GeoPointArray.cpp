/*
 * Keeps outline points in one C-heap block; SetSize does the allocating, and Add calls it when the
 * block is full. Growth moves the block, so pointers into it, including those Add returned, end
 * with the next growth.
 */
#include "airspace/item/GeoPointArray.h"

#include <cstdlib>
#include <cstring>

CGeoPointArray::~CGeoPointArray() { std::free(elements); }

bool CGeoPointArray::SetSize(int newCount, int growBy) {
  if (newCount <= 0) {
    std::free(elements);
    elements = nullptr;
    count = capacity = 0;
    return true;
  }
  if (!elements) {
    auto* block = static_cast<CGeoPoint*>(std::calloc(static_cast<size_t>(newCount), sizeof(CGeoPoint)));
    if (!block) return false;
    elements = block;
    count = capacity = newCount;
    return true;
  }
  if (newCount > capacity) {
    if (growBy < 1) {
      growBy = count / 8;
      if (growBy < 5) growBy = 4;
    }
    // With 80 points in a full block, asking for 81 gives growBy 10 and a capacity of 90.
    const int newCapacity = newCount > capacity + growBy ? newCount : capacity + growBy;
    auto* block = static_cast<CGeoPoint*>(std::malloc(static_cast<size_t>(newCapacity) * sizeof(CGeoPoint)));
    if (!block) return false;
    std::memcpy(block, elements, static_cast<size_t>(count) * sizeof(CGeoPoint));
    std::memset(block + count, 0, static_cast<size_t>(newCapacity - count) * sizeof(CGeoPoint));
    std::free(elements);
    elements = block;
    capacity = newCapacity;
  } else if (newCount > count) {
    // Slots left over from an earlier shrink still hold old points.
    std::memset(elements + count, 0, static_cast<size_t>(newCount - count) * sizeof(CGeoPoint));
  }
  count = newCount;
  return true;
}

CGeoPoint* CGeoPointArray::Add(const CGeoPoint& point) {
  if (count >= capacity) {
    const int keep = count;
    if (!SetSize(count + 1, -1)) return nullptr;
    // SetSize has already counted the new slot; the increment below must count it only once.
    count = keep;
  }
  elements[count] = point;
  return &elements[count++];
}
