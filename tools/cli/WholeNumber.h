#pragma once
// Option values of the tools: the whole text must be a decimal number in range;
// anything else is refused rather than read as 0.
#include <cerrno>
#include <cstdlib>

inline bool ParseWholeNumber(const char* text, long low, long high, long& value) {
  if (!text || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}
