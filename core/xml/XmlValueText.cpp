/*
 * Turns typed values into the texts of stored XML files and back. The type tag picks the
 * conversion; integers are read as doubles, then rounded and checked against the range of their
 * type. A read fills a local value first, so the caller's value changes only on success.
 */
#include "core/xml/XmlValueText.h"

#include <cmath>

#include "core/xml/XmlNumberText.h"
#include "platform/os/text/variant_number.h"

bool XmlValueToText(const CXmlVariant& value, std::wstring& text) {
  text.clear();
  switch (value.vt) {
    case CXmlVariant::VT_BSTR:
      text = value.strVal;
      return true;
    case CXmlVariant::VT_BOOL:
      // Any nonzero value counts as true and is written as -1.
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

// Whole numbers round half to even, as the automation conversion does.
static bool ToIntegerInRange(const std::wstring& text, double low, double high, int64_t& out) {
  double d;
  if (!xmlnum::ParseDouble(text, d)) return false;
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  double r = std::nearbyint(d);
  // Checked after rounding: 255.4 fits a byte as 255, while 255.5 becomes 256 and fails.
  if (r < low || r > high) return false;
  out = static_cast<int64_t>(r);
  return true;
}

bool XmlTextToValue(const std::wstring& text, uint16_t type, CXmlVariant& value) {
  // An empty string therefore does not survive a round trip, though XmlValueToText accepts it.
  if (text.empty()) return false;
  CXmlVariant v;
  v.vt = type;
  switch (type) {
    case CXmlVariant::VT_BSTR:
      v.strVal = text;
      break;
    case CXmlVariant::VT_BOOL: {
      bool b;
      if (!plat::VarBoolFromStr(text, 1033, b)) return false;
      v.intVal = b ? -1 : 0;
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
  value = std::move(v);
  return true;
}
