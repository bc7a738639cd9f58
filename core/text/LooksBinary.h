#pragma once
// Whether bytes said to be a text file are none (random bytes, a picture, an
// archive renamed): a UTF-16 text is text; else, of its first 64 KiB, more
// than one byte in 32 is a control character no text holds (tab, line ends,
// form feed and the end-of-file mark 1A are text's).
#include <cstddef>
#include <cstdint>

bool LooksLikeBinary(const uint8_t* bytes, size_t length);
