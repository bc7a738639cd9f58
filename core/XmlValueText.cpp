/*
 * Converts a variant to text and back, with the type tag choosing the form in both directions.
 * Numbers go through xmlnum, and integers are read as doubles first, then rounded and checked
 * against the range of their type. A tag outside the handled set gives false.
 */
#include "core/XmlValueText.h"

#include <cmath>
#include <cwctype>

#include "core/XmlNumberText.h"

bool XmlValueToText(const CXmlVariant& value, std::wstring& text) {
  text.clear();
  switch (value.vt) {
    case CXmlVariant::VT_BSTR:
      text = value.strVal;
      return true;
    case CXmlVariant::VT_BOOL:
      // True is written as -1, the same number that the reading side stores for it.
      text = value.intVal ? L"-1" : L"0";
      return true;
    case CXmlVariant::VT_I4:
    case CXmlVariant::VT_UI1:
    case CXmlVariant::VT_UI4:
      text = xmlnum::FormatInt(value.intVal);
      return true;
    case CXmlVariant::VT_R8:
      text = xmlnum::FormatDouble(value.dblVal);
      return true;
    default:
      return false;
  }
}

static bool EqualsWordIgnoringCase(const std::wstring& text, const wchar_t* word) {
  size_t first = text.find_first_not_of(L" \t");
  size_t last = text.find_last_not_of(L" \t");
  if (first == std::wstring::npos) return false;
  std::wstring core = text.substr(first, last - first + 1);
  size_t i = 0;
  for (; word[i] && i < core.size(); ++i)
    if (std::towlower(core[i]) != std::towlower(word[i])) return false;
  // The loop stops at the end of the shorter string, so both must be used up here: "Tru" and
  // "Truer" both fail against "True".
  return word[i] == 0 && i == core.size();
}

// Whole numbers round half to even, as the automation conversion does.
static bool ToIntegerInRange(const std::wstring& text, double low, double high, int64_t& out) {
  double d;
  if (!xmlnum::ParseDouble(text, d)) return false;
  double r = std::nearbyint(d);
  // The range is tested after rounding: for a byte 255.4 becomes 255 and passes, while 255.5
  // becomes 256 and fails.
  if (r < low || r > high) return false;
  out = static_cast<int64_t>(r);
  return true;
}

bool XmlTextToValue(const std::wstring& text, uint16_t type, CXmlVariant& value) {
  // Empty text is refused for every type, strings included.
  if (text.empty()) return false;
  CXmlVariant v;
  v.vt = type;
  switch (type) {
    case CXmlVariant::VT_BSTR:
      v.strVal = text;
      break;
    case CXmlVariant::VT_BOOL: {
      double d;
      if (EqualsWordIgnoringCase(text, L"True")) v.intVal = -1;
      else if (EqualsWordIgnoringCase(text, L"False")) v.intVal = 0;
      else if (xmlnum::ParseDouble(text, d)) v.intVal = d != 0.0 ? -1 : 0;
      else return false;
      break;
    }
    case CXmlVariant::VT_I4:
      if (!ToIntegerInRange(text, -2147483648.0, 2147483647.0, v.intVal)) return false;
      break;
    case CXmlVariant::VT_UI1:
      if (!ToIntegerInRange(text, 0.0, 255.0, v.intVal)) return false;
      break;
    case CXmlVariant::VT_UI4:
      if (!ToIntegerInRange(text, 0.0, 4294967295.0, v.intVal)) return false;
      break;
    case CXmlVariant::VT_R8:
      if (!xmlnum::ParseDouble(text, v.dblVal)) return false;
      break;
    default:
      return false;
  }
  // The result is built in v and handed over only here, so a failed conversion leaves the caller's
  // value as it was.
  value = std::move(v);
  return true;
}
