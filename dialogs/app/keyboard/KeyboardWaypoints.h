#pragma once
// The on-screen keyboard as a waypoint picker: a typed prefix completes to the
// first name of the name-sorted list that begins with it (case ignored), and
// only the keys that continue some name stay enabled.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/app/keyboard/KeyboardText.h"

std::wstring UpperText(std::wstring_view text);
// The first name beginning with the prefix (case ignored); -1 for none or an empty prefix.
int FirstNameWithPrefix(const std::vector<std::wstring>& names, std::wstring_view prefix);

// Which keys of a layout continue a name after the prefix; computed again only
// when the prefix or the layout changed.
class CKeyHints {
 public:
  const std::array<bool, kKeyCount>& Update(const std::vector<std::wstring>& names, std::wstring_view prefix,
                                            int layout);

 private:
  std::wstring m_prefix;
  int m_layout = -1;
  std::array<bool, kKeyCount> m_flags{};
};
