#pragma once
#include <cstdint>

namespace plat {
// The offset SetTickOffset last gave: tests move the counter on from wherever
// an earlier test left it, never back.
uint32_t GetTickOffset();
}  // namespace plat
