/*
 * Runs printf formats into narrow and wide strings through the two FormatTextV overloads, which
 * the variadic functions reach by packing their arguments into a va_list. Both overloads clear out
 * before anything else, so a failure leaves it empty. Each attempt reads a fresh va_copy, because
 * a va_list is spent once it has been read.
 */
#include "core/text/FormatText.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// vswprintf tells only that a text did not fit, not its length: the buffer
// grows until it does, up to a bound no text of the program comes near.
constexpr size_t kFirstWide = 256;
constexpr size_t kLargestWide = size_t(1) << 20;

}  // namespace

bool FormatTextV(std::wstring& out, const wchar_t* format, va_list args) {
  out.clear();
  if (!format) return false;
  // Tries 256, 1024, 4096 and so on up to 1048576 characters. A negative result does not tell a
  // short buffer from a character that cannot be written, so the latter also runs through every
  // size before false is returned.
  for (size_t size = kFirstWide; size <= kLargestWide; size *= 4) {
    std::vector<wchar_t> buffer(size);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vswprintf(buffer.data(), size, format, copy);
    va_end(copy);
    if (n >= 0 && static_cast<size_t>(n) < size) {
      out.assign(buffer.data(), static_cast<size_t>(n));
      return true;
    }
  }
  return false;
}

bool FormatTextV(std::string& out, const char* format, va_list args) {
  out.clear();
  if (!format) return false;
  char small[256];
  va_list copy;
  va_copy(copy, args);
  // Unlike vswprintf, vsnprintf returns the full length even when it cuts the text, so a result of
  // 300 characters needs just one more pass, with 301 bytes.
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return false;
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
    return true;
  }
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  va_copy(copy, args);
  const int again = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
  va_end(copy);
  if (again != n) return false;
  out.assign(buffer.data(), static_cast<size_t>(n));
  return true;
}

bool FormatText(std::wstring& out, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = FormatTextV(out, format, args);
  va_end(args);
  return ok;
}

std::wstring FormattedText(const wchar_t* format, ...) {
  std::wstring out;
  va_list args;
  va_start(args, format);
  FormatTextV(out, format, args);
  va_end(args);
  return out;
}

std::string FormattedText(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  FormatTextV(out, format, args);
  va_end(args);
  return out;
}
