/*
 * Converts the host's texts to wide strings and back, and copies answers into the host's buffer.
 * Both Put functions report the size needed, closing zero included, even without a buffer, so a
 * host can ask for the size first.
 */
#include <algorithm>
#include <cstring>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/exports/DriverInterface.h"

namespace drv {


std::wstring Widen(const char* text, int length) {
  if (!text || length <= 0) return {};
  return Cp1252ToWide(std::string_view(text, static_cast<size_t>(length)));
}

std::string Narrow(const std::wstring& text) { return WideToCp1252(text); }

int PutTextAnswer(const std::string& text, char* buf, int size, int* needed) {
  const int length = static_cast<int>(text.size());
  if (needed) *needed = length + 1;
  if (!buf || size <= 0) return kDrvTextTooSmall;
  // "abcde" into size 4 copies "abcd", then the last byte becomes the zero: the host gets "abc",
  // needed 6 and kDrvTextTooSmall.
  std::memcpy(buf, text.c_str(), static_cast<size_t>(std::min(size, length + 1)));
  buf[size - 1] = 0;
  return length < size ? kDrvOk : kDrvTextTooSmall;
}

int PutDataAnswer(const std::string& text, char* buf, int size, int* needed) {
  const int length = static_cast<int>(text.size());
  if (needed) *needed = length + 1;
  if (!buf || size <= 0) return kDrvDataTooSmall;
  // One byte is held back for the zero, so 5 bytes need size 6.
  const int n = std::min(size - 1, length);
  std::memcpy(buf, text.data(), static_cast<size_t>(n));
  buf[n] = 0;
  return length < size ? kDrvOk : kDrvDataTooSmall;
}

}  // namespace drv
