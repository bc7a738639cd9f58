#pragma once
// Texts across the driver-library boundary: the program's wide texts go out in
// the multi-byte code page of its language, answers come back as 8-bit text.
// A text goes out with its length in bytes, which in a multi-byte code page is
// more than its count of characters.
#include <string>

#include "core/text/ConverterBase.h"

class CDllText {
 public:
  CDllText() { m_converter.SetUserLocale(); }
  // Tests and the language choice set the locale of the code page.
  void SetLocale(uint32_t lcid) { m_converter.SetLocale(lcid); }

  std::string ToLibrary(const std::wstring& text);
  std::wstring FromLibrary(const char* text, int length = -1);

 private:
  CConverterBase m_converter;
};
