#include "platform/os/system/heap_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#include "platform/os/system/vmem.h"

namespace plat {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = false;  // a sanitizer's allocator has its own heap
#elif defined(__GLIBC__)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

// Blocks from here on get a mapping of their own (the allocator's default).
constexpr size_t kOwnMappingSize = 128 << 10;

}  // namespace

void UseLargeHeapPages() {
#if defined(__GLIBC__)
  if (!kOwnAllocator) return;
  // The allocator keeps this much at its heap's top: one growth now, the
  // whole of a short run's heap, and freeing trims back only to it.
  if (mallopt(M_TOP_PAD, static_cast<int>(kHeapGrowth)) != 1) return;
  // One heap for every thread: a thread's own arena would start on small pages.
  mallopt(M_ARENA_MAX, 1);
  auto* const before = static_cast<char*>(sbrk(0));
  // Larger than what the top holds, smaller than a block of its own mapping.
  const size_t top = mallinfo2().keepcost;
  void* const grow = top < kOwnMappingSize ? std::malloc(top + 64) : nullptr;
  auto* const after = static_cast<char*>(sbrk(0));
  const auto start = (reinterpret_cast<uintptr_t>(before) + kLargePageSize - 1) & ~(kLargePageSize - 1);
  const auto end = reinterpret_cast<uintptr_t>(after) & ~(kLargePageSize - 1);
  if (before != reinterpret_cast<char*>(-1) && end > start)
    AdviseLargePages(reinterpret_cast<void*>(start), end - start);
  std::free(grow);
#endif
}

}  // namespace plat
