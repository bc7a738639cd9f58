#pragma once
// Traffic id texts: a three-letter prefix names the id's type, kept as one
// letter beside the id; the alias list stores 'I' ids as 'G'. Also the age
// after which a target's symbol is no longer current, by aircraft type.
#include <string>
#include <string_view>

namespace rp {
inline constexpr double kUnset = -16384.0;
inline constexpr int kUnsetInt = -16384;
inline constexpr double kSecondsPerDay = 86400.0;

struct SIdText {
  wchar_t letter;
  std::wstring id;
};

// Prefixes are compared case-sensitively; without one the whole text is the id.
SIdText SplitIdText(std::wstring_view text, wchar_t defaultLetter);
// The prefix of the letter ("FLR" for a letter without one of its own) and the id.
std::wstring JoinIdText(wchar_t letter, std::wstring_view id);
inline wchar_t NormalizeAliasIdType(wchar_t letter) { return letter == L'I' ? L'G' : letter; }
// Case-insensitive equality of ids.
bool SameId(std::wstring_view a, std::wstring_view b);
// Negative when (aLetter, aId) sorts before (bLetter, bId): letter first, then
// the id case-insensitively.
int CompareIdKeys(wchar_t aLetter, std::wstring_view aId, wchar_t bLetter, std::wstring_view bId);
int CompareNoCase(std::wstring_view a, std::wstring_view b);

inline bool IsNetworkAircraftType(int type) { return type >= 100 && type < 120; }
// In days: 30 s for towing and network aircraft, a day for static obstacles, else 10 s.
double GetRpAgeLimit(int type);
}  // namespace rp
