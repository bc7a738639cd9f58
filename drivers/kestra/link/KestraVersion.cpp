#include "drivers/kestra/link/KestraVersion.h"

namespace {

// The number at the start of the text, moved past it and its dot; a part
// without digits counts 0, numbers saturate.
long NextPart(std::string_view& text) {
  long value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < 1000000) value = value * 10 + (text[i] - '0');
  while (i < text.size() && text[i] != '.') ++i;
  text.remove_prefix(i < text.size() ? i + 1 : i);
  return value;
}

}  // namespace

int CompareKestraVersions(std::string_view a, std::string_view b) {
  while (!a.empty() || !b.empty()) {
    const long x = NextPart(a), y = NextPart(b);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
