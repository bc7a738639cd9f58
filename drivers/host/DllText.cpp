/*
 * Converts texts both ways through one converter and returns copies; a null text or a null
 * conversion result becomes an empty string.
 */
#include "drivers/host/DllText.h"

#include <cstring>

std::string CDllText::ToLibrary(const std::wstring& text) {
  const char* converted = m_converter.ToMultiByte(text);
  return converted ? std::string(converted) : std::string();
}

std::wstring CDllText::FromLibrary(const char* text, int length) {
  if (!text) return {};
  const wchar_t* converted = m_converter.ToWide(text, length);
  return converted ? std::wstring(converted) : std::wstring();
}
