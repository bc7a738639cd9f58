/*
 * Builds typed variants: the type tag says which field holds the value, and the other fields keep
 * their defaults. The integer types share one signed 64-bit field, wide enough that an unsigned
 * 4294967295 stays positive.
 */
#include "core/xml/XmlVariant.h"

#include <utility>

CXmlVariant CXmlVariant::Null() {
  CXmlVariant v;
  v.vt = VT_NULL;
  return v;
}

CXmlVariant CXmlVariant::FromString(std::wstring text) {
  CXmlVariant v;
  v.vt = VT_BSTR;
  v.strVal = std::move(text);
  return v;
}

CXmlVariant CXmlVariant::FromBool(bool value) {
  CXmlVariant v;
  v.vt = VT_BOOL;
  v.intVal = value ? -1 : 0;
  return v;
}

CXmlVariant CXmlVariant::FromInt(int32_t value) {
  CXmlVariant v;
  v.vt = VT_I4;
  v.intVal = value;
  return v;
}

CXmlVariant CXmlVariant::FromByte(uint8_t value) {
  CXmlVariant v;
  v.vt = VT_UI1;
  v.intVal = value;
  return v;
}

CXmlVariant CXmlVariant::FromUInt(uint32_t value) {
  CXmlVariant v;
  v.vt = VT_UI4;
  v.intVal = value;
  return v;
}

CXmlVariant CXmlVariant::FromDouble(double value) {
  CXmlVariant v;
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}
