#pragma once
// The device's identity bytes (the handheld asked its kernel for them): the 16
// bytes of the host's machine id.
#include <cstdint>

namespace plat {

// Fills buffer with the id; 0 and the byte count in returned, or negative when
// the buffer is too small or the machine has no id.
int GetDeviceId(void* buffer, uint32_t size, uint32_t* returned);

}  // namespace plat
