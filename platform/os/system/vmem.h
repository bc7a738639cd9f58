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

}  // namespace plat
