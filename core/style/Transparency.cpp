#include "core/style/Transparency.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Step {
  const wchar_t* text;
  int32_t value;
};

// The two ends have names of their own in the settings; here they read as opacities.
constexpr Step kSteps[] = {{L"0%", 255}, {L"10%", 230}, {L"20%", 204}, {L"30%", 179}, {L"40%", 153}, {L"50%", 128},
                           {L"60%", 102}, {L"70%", 77}, {L"80%", 51},  {L"90%", 26},  {L"100%", 0}};

}  // namespace

void TransparencyToText(std::wstring& out, int32_t transparency) {
  int best = 1000;
  out = L"0%";
  for (const Step& s : kSteps) {
    const int distance = std::abs(s.value - transparency);
    if (distance < best) {
      best = distance;
      out = s.text;
    }
  }
}

int32_t TextToTransparency(const std::wstring& text) {
  for (const Step& s : kSteps) {
    if (text == s.text) return s.value;
  }
  return 255;
}
