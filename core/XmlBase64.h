#pragma once
// Binary values of XML files as base64 in the program's alphabet ('*' in place
// of '/'), the one place the XML layer encodes and decodes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xmlb64 {

std::wstring Encode(const uint8_t* bytes, size_t length);
// Groups with characters outside the alphabet give fewer bytes; never fails.
std::vector<uint8_t> Decode(const std::wstring& text);

}  // namespace xmlb64
