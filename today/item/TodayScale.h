#pragma once
// The item's screen scale, from the handheld's 240 x 320 screen: x by the
// shorter side, y by the longer one. Computed once when the library is loaded.
struct STodayScale {
  double first = 1.0;   // shorter side / 240
  double second = 1.0;  // longer side / 320; the first factor on a square screen
};

// In a namespace of their own: the program's screen metrics have functions of
// the same names, and the host links both.
namespace today {

[[nodiscard]] STodayScale ComputeTodayScale(int width, int height) noexcept;
void SetTodayScale(const STodayScale& scale) noexcept;
[[nodiscard]] int ScaleX(int n) noexcept;
[[nodiscard]] int ScaleY(int n) noexcept;

}  // namespace today
