#pragma once
// A tick counter kept in a file that every process of a test maps, and every
// copy of this layer in them (a driver library has its own): with the
// environment's MV_TICK_FILE naming it, GetTickCount reads the counter there,
// which the test alone moves. Without it the counter is the steady clock.
#include <atomic>
#include <cstdint>

namespace plat {
inline constexpr char kTickFileVariable[] = "MV_TICK_FILE";
inline constexpr unsigned kTickFileSize = 4096;
// The mapped counter, or null without the variable (or a file that cannot be mapped).
std::atomic<uint32_t>* TickFile();
// Maps an existing file of kTickFileSize bytes; null when it cannot.
std::atomic<uint32_t>* MapTickFile(const char* path);
}  // namespace plat
