#pragma once
// The first chunks of a size class, taken from the C heap. The program's heap
// lies on large pages that are already present; a class's own region would
// fault its first chunks in a small page at a time, and a start fills a
// megabyte or two of them (the profile's XML nodes) before anything else.
#include <cstddef>

class CHeapChunks {
 public:
  static constexpr int kMost = 32;

  // How many chunks the class takes from the heap before its region (0 .. kMost).
  void SetLimit(int chunks);
  // A chunk of size bytes; null once the limit is reached or the heap has none.
  char* Take(size_t size);
  bool Contains(const void* address, size_t chunkSize) const;
  // Every chunk back to the heap.
  void ReleaseAll(size_t chunkSize);
  // The chunks stay allocated, and known (blocks in them may outlive the class).
  void Abandon();
  int GetCount() const { return m_count; }

 private:
  char* m_chunks[kMost] = {};  // ascending addresses
  int m_count = 0;
  int m_limit = 0;
};
