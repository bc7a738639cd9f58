/*
 * Splits a prefixed id text into a type letter and the bare id, joins the two again, and orders
 * and compares ids without regard to case. Splitting and joining share one prefix table, and the
 * comparisons rest on CompareNoCase. It also gives the age limit by aircraft type, in days.
 */
#include "flight/traffic/RpIds.h"

#include <cwctype>

namespace rp {
namespace {
struct SPrefix {
  const wchar_t* text;
  wchar_t letter;
};
// The first entry doubles as JoinIdText's fallback, so it must stay FLR.
constexpr SPrefix kPrefixes[] = {{L"FLR", L'G'}, {L"ICA", L'I'}, {L"SKV", L'N'}, {L"OGN", L'O'},
                                 {L"PAW", L'P'}, {L"RND", L'R'}, {L"FMT", L'M'}, {L"FNT", L'F'}};

wint_t Upper(wchar_t c) { return std::towupper(static_cast<wint_t>(c)); }
}  // namespace

// "FLRDD1234" gives letter G and id "DD1234"; a text shorter than three characters matches no
// prefix and comes back whole.
SIdText SplitIdText(std::wstring_view text, wchar_t defaultLetter) {
  for (const SPrefix& p : kPrefixes)
    if (text.substr(0, 3) == p.text) return {p.letter, std::wstring(text.substr(3))};
  return {defaultLetter, std::wstring(text)};
}

std::wstring JoinIdText(wchar_t letter, std::wstring_view id) {
  const wchar_t* prefix = kPrefixes[0].text;
  for (const SPrefix& p : kPrefixes)
    if (p.letter == letter) prefix = p.text;
  return std::wstring(prefix) + std::wstring(id);
}

// A text that is the start of the other one sorts first: "AB" comes before "abc".
int CompareNoCase(std::wstring_view a, std::wstring_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const wint_t ca = Upper(a[i]), cb = Upper(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool SameId(std::wstring_view a, std::wstring_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

int CompareIdKeys(wchar_t aLetter, std::wstring_view aId, wchar_t bLetter, std::wstring_view bId) {
  if (aLetter != bLetter) return aLetter < bLetter ? -1 : 1;
  return CompareNoCase(aId, bId);
}

double GetRpAgeLimit(int type) {
  if (type == 7 || type == 11 || type == 12 || IsNetworkAircraftType(type)) return 30.0 / kSecondsPerDay;
  if (type == 15) return 1.0;
  return 10.0 / kSecondsPerDay;
}
}  // namespace rp
