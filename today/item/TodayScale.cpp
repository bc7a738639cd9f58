/*
 * Keeps one scale for the library and converts lengths with it; until SetTodayScale is called both
 * factors are 1.
 */
#include "today/item/TodayScale.h"

#include <algorithm>

namespace today {
namespace {
STodayScale g_scale;
}

STodayScale ComputeTodayScale(int width, int height) noexcept {
  STodayScale s;
  s.first = std::min(width, height) / 240.0;
  // On a 240 x 240 screen this gives 1 rather than 0.75.
  s.second = width == height ? s.first : std::max(width, height) / 320.0;
  return s;
}

void SetTodayScale(const STodayScale& scale) noexcept { g_scale = scale; }

// Adding 0.5 rounds lengths of 0 and more to the nearest pixel: 23 at 1.5 is 34.5 and becomes 35.
int ScaleX(int n) noexcept { return static_cast<int>(n * g_scale.first + 0.5); }
int ScaleY(int n) noexcept { return static_cast<int>(n * g_scale.second + 0.5); }

}  // namespace today
