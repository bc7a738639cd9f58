/*
 * Manages address space in two stages: a range is reserved without access, then parts of it are
 * committed and decommitted by changing their protection, and finally the range is unmapped. No
 * sizes or states are recorded here, so the caller must keep track of both.
 */
#include "platform/os/system/vmem.h"

#include <sys/mman.h>
#include <unistd.h>

namespace plat {

size_t GetPageSize() {
  static const size_t pageSize = [] {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : size_t{4096};
  }();
  return pageSize;
}

void* ReserveAddressRange(size_t size) {
  if (size == 0) return nullptr;
  // PROT_NONE with MAP_NORESERVE claims addresses only; memory is taken when a committed page is
  // first touched.
  void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

bool CommitRange(void* address, size_t size) {
  // mprotect needs an address on a page boundary.
  return address && mprotect(address, size, PROT_READ | PROT_WRITE) == 0;
}

bool DecommitRange(void* address, size_t size) {
  if (!address) return false;
  // Drop the pages first so that a later commit sees zeroed memory again.
  if (madvise(address, size, MADV_DONTNEED) != 0) return false;
  return mprotect(address, size, PROT_NONE) == 0;
}

bool ReleaseAddressRange(void* address, size_t size) {
  return address && munmap(address, size) == 0;
}

namespace {

#ifdef MADV_HUGEPAGE
constexpr int kLargePagesAdvice = MADV_HUGEPAGE;
#else
// A negative value makes Advise do nothing.
constexpr int kLargePagesAdvice = -1;
#endif
#ifdef MADV_POPULATE_WRITE
constexpr int kPrefaultAdvice = MADV_POPULATE_WRITE;
#else
constexpr int kPrefaultAdvice = -1;
#endif

// A hint; none where the system lacks it (advice < 0).
void Advise(void* address, size_t size, int advice) {
  // The result is dropped because the range works the same without the hint.
  if (address && advice >= 0) madvise(address, size, advice);
}

}  // namespace

void AdviseLargePages(void* address, size_t size) { Advise(address, size, kLargePagesAdvice); }

void PrefaultRange(void* address, size_t size) { Advise(address, size, kPrefaultAdvice); }

}  // namespace plat
