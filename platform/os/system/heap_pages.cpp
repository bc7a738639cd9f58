#include "platform/os/system/heap_pages.h"

#include <cstdint>
#include <cstdlib>

// The C library's own allocator only: a sanitizer's has a heap of its own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define MV_GLIBC_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/os/system/vmem.h"

namespace plat {

#if defined(MV_GLIBC_HEAP)
namespace {

#if defined(MADV_COLLAPSE)
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;  // older headers; an older kernel refuses it, harmlessly
#endif

// What the heap keeps free at its top, and so the least it grows by.
constexpr int kHeapGrowth = 32 << 20;
// Blocks from here on get a mapping of their own (the allocator's default).
constexpr size_t kOwnMappingSize = 128 << 10;

}  // namespace
#endif

void UseLargeHeapPages() {
#if defined(MV_GLIBC_HEAP)
  // The allocator keeps this much at its heap's top: one growth now, the
  // whole of a short run's heap, and freeing trims back only to it.
  if (mallopt(M_TOP_PAD, kHeapGrowth) != 1) return;
  // One heap for every thread: a thread's own arena would start on small pages.
  mallopt(M_ARENA_MAX, 1);
  // The break moved on to a large page's boundary: the allocator's next growth
  // starts there (it leaves the gap unused), so every large page it asks for
  // lies wholly inside the heap.
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  if (end == static_cast<uintptr_t>(-1)) return;
  const uintptr_t start = (end + kLargePageSize - 1) & ~(kLargePageSize - 1);
  if (start != end && sbrk(static_cast<intptr_t>(start - end)) == reinterpret_cast<void*>(-1)) return;
  // Larger than what the top holds, smaller than a block of its own mapping.
  const size_t top = mallinfo2().keepcost;
  void* const grow = top < kOwnMappingSize ? std::malloc(top + 64) : nullptr;
  const auto grown = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kLargePageSize - 1);
  std::free(grow);
  if (grown <= start) return;
  AdviseLargePages(reinterpret_cast<void*>(start), grown - start);
  // The growth wrote the allocator's headers into the first large page before
  // the advice: made one large page now, else its 512 small ones fault one by one.
  madvise(reinterpret_cast<void*>(start), kLargePageSize, kCollapse);
#endif
}

}  // namespace plat
