#pragma once
// Binary values of XML files as base64 text in the program's alphabet.
#include <cstddef>
#include <cstdint>
#include <string>

std::wstring XmlBinaryToText(const uint8_t* bytes, size_t length);
