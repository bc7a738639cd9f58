/*
 * Encodes bytes as base64, then widens each character to one wchar_t.
 */
#include "core/xml/XmlBinaryText.h"

#include "core/text/BinaryText.h"

std::wstring XmlBinaryToText(const uint8_t* bytes, size_t length) {
  std::string text;
  Base64Encode(bytes, static_cast<int>(length), text);
  return std::wstring(text.begin(), text.end());
}
