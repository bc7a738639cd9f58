/*
 * Matches typed text against waypoint names without regard to case, both to find the first name
 * and to tell which keys can continue one.
 */
#include "dialogs/app/keyboard/KeyboardWaypoints.h"

#include "platform/os/text/char_case.h"

namespace {

// The key of a layout showing the character, as typed or in the other case; -1 for none.
int KeyOf(int layout, wchar_t c) {
  // The exact character is tried first, so the other case counts only when the layout lacks it.
  const wchar_t tries[] = {c, plat::CharUpper(c), plat::CharLower(c)};
  for (wchar_t t : tries)
    for (int key = 0; key < kKeyCount; ++key)
      if (KeyCharacter(layout, key) == t) return key;
  return -1;
}

}  // namespace

std::wstring UpperText(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = plat::CharUpper(c);
  return upper;
}

int FirstNameWithPrefix(const std::vector<std::wstring>& names, std::wstring_view prefix) {
  if (prefix.empty()) return -1;
  const std::wstring wanted = UpperText(prefix);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].size() >= wanted.size() && UpperText(std::wstring_view(names[i]).substr(0, wanted.size())) == wanted)
      return static_cast<int>(i);
  return -1;
}

const std::array<bool, kKeyCount>& CKeyHints::Update(const std::vector<std::wstring>& names, std::wstring_view prefix,
                                                     int layout) {
  const std::wstring upper = UpperText(prefix);
  // The names are not compared, so the caller must keep passing the same list; the dialog fills
  // its own once.
  if (upper == m_prefix && layout == m_layout) return m_flags;
  m_prefix = upper;
  m_layout = layout;
  m_flags.fill(false);
  for (const std::wstring& name : names) {
    // A name no longer than the prefix has no next character. For "AL", "ALPHA" enables the key
    // showing P or p.
    if (name.size() <= upper.size()) continue;
    if (!upper.empty() && UpperText(std::wstring_view(name).substr(0, upper.size())) != upper) continue;
    if (const int key = KeyOf(layout, name[upper.size()]); key >= 0) m_flags[static_cast<size_t>(key)] = true;
  }
  return m_flags;
}
