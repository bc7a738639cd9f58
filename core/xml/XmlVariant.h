#pragma once
// A typed value as exchanged with XML texts: a type tag and the value, in the
// shape of the handheld's automation variant (only the types stored files use).
#include <cstdint>
#include <string>

class CXmlVariant {
 public:
  enum Type : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UI1 = 17,
    VT_UI4 = 19,
  };

  CXmlVariant() = default;
  static CXmlVariant Null();
  static CXmlVariant FromString(std::wstring text);
  static CXmlVariant FromBool(bool value);
  static CXmlVariant FromInt(int32_t value);
  static CXmlVariant FromByte(uint8_t value);
  static CXmlVariant FromUInt(uint32_t value);
  static CXmlVariant FromDouble(double value);

  uint16_t vt = VT_EMPTY;
  int64_t intVal = 0;  // VT_I4, VT_UI1, VT_UI4 and VT_BOOL (0 or -1)
  double dblVal = 0.0;
  std::wstring strVal;
};
