/*
 * Orders dotted version texts part by part. CompareVersion optionally trims both texts to
 * major.minor, then cuts them at each dot in step and lets ComparePart decide, stopping at the
 * first difference or when either text runs out of parts.
 */
#include "core/text/Version.h"

#include <cwctype>
#include <string_view>

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Compares one dotted part: its leading digits as a number, then the rest as text.
int ComparePart(std::wstring_view a, std::wstring_view b) {
  size_t da = 0, db = 0;
  while (da < a.size() && IsDigit(a[da])) ++da;
  while (db < b.size() && IsDigit(b[db])) ++db;
  // Numbers are compared only when both parts start with a digit; otherwise the whole parts are
  // compared as text.
  if (da && db) {
    std::wstring_view na = a.substr(0, da), nb = b.substr(0, db);
    while (na.size() > 1 && na[0] == L'0') na.remove_prefix(1);
    while (nb.size() > 1 && nb[0] == L'0') nb.remove_prefix(1);
    // Without leading zeros the longer number is the larger, so 10 beats 9, and equal lengths
    // compare digit by digit. Nothing is converted, so long numbers cannot overflow.
    if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
    if (int c = na.compare(nb)) return c;
    a.remove_prefix(da);
    b.remove_prefix(db);
  }
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    wint_t ca = std::towlower(static_cast<wint_t>(a[i])), cb = std::towlower(static_cast<wint_t>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one rest begins the other, the longer is newer: "5b" comes after "5".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

}  // namespace

std::wstring GetVersionMajorMinor(const std::wstring& version) {
  size_t first = version.find(L'.');
  if (first == std::wstring::npos) return version;
  size_t second = version.find(L'.', first + 1);
  return second == std::wstring::npos ? version : version.substr(0, second);
}

int CompareVersion(const std::wstring& a, const std::wstring& b, int flags) {
  std::wstring left = (flags & kCompareMajorMinor) ? GetVersionMajorMinor(a) : a;
  std::wstring right = (flags & kCompareMajorMinor) ? GetVersionMajorMinor(b) : b;
  // The views point into left and right, which must live as long as the loop.
  std::wstring_view ra = left, rb = right;
  while (true) {
    size_t ea = ra.find(L'.'), eb = rb.find(L'.');
    if (int c = ComparePart(ra.substr(0, ea), rb.substr(0, eb))) return c;
    bool moreA = ea != std::wstring_view::npos, moreB = eb != std::wstring_view::npos;
    // The text with parts left over is newer, even if they are zero: "9.45.0" comes after "9.45".
    if (!moreA || !moreB) return moreA == moreB ? 0 : (moreA ? 1 : -1);
    ra.remove_prefix(ea + 1);
    rb.remove_prefix(eb + 1);
  }
}
