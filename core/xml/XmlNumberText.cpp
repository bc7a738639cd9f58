#include "core/xml/XmlNumberText.h"

#include <charconv>

#include "platform/os/text/variant_number.h"

namespace xmlnum {

namespace {
constexpr uint32_t kLocale = 1033;
}

// The same digits as std::to_wstring, without its formatted print.
std::wstring FormatInt(int64_t value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::wstring(buf, res.ptr);
}

// The shortest form that reads back to the same double, where the automation
// conversion keeps only 15 digits.
std::wstring FormatDouble(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::wstring out;
  for (char* p = buf; p != res.ptr; ++p) out += static_cast<wchar_t>(*p == 'e' ? 'E' : *p);
  return out;
}

bool ParseDouble(std::wstring_view text, double& value) { return plat::VarR8FromStr(text, kLocale, value); }

}  // namespace xmlnum
