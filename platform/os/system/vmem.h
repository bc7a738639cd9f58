#pragma once
// Reserved address ranges with memory committed inside them on demand, as the
// handheld's virtual-memory calls offered them.
#include <cstddef>

namespace plat {

// Bytes per page; asked of the system once.
size_t GetPageSize();

// An address range without access; null when the system refuses.
void* ReserveAddressRange(size_t size);
// Makes [address, address + size) readable and writable; size in whole pages.
bool CommitRange(void* address, size_t size);
// Gives the pages of the range back to the system and removes access.
bool DecommitRange(void* address, size_t size);
// Releases a whole range obtained from ReserveAddressRange.
bool ReleaseAddressRange(void* address, size_t size);

// Hints, ignored where the system lacks them. The range of a reservation may be
// backed by large pages (one fault for 2 MB instead of 512) once committed:
void AdviseLargePages(void* address, size_t size);
// Makes the committed pages of the range present in one call, where touching
// them one by one would fault each (dear on a virtual machine).
void PrefaultRange(void* address, size_t size);
// The size of a large page; commits that end on its multiples can use them.
inline constexpr size_t kLargePageSize = size_t{2} << 20;

}  // namespace plat
