/*
 * Splits a port description into its fields and builds it back. A parsed text formatted again has
 * its defaults filled in, so "COM3" becomes "COM3:4800,N,8,1,DR-".
 */
#include "input/port/PortText.h"

namespace {
// The next field up to separator (or the end); the position moves past it.
std::wstring NextField(const std::wstring& text, size_t& pos, wchar_t separator) {
  // After the last field the position is one past the text's end. Later calls then give empty
  // fields, where substr would throw.
  if (pos > text.size()) return {};
  const size_t end = std::min(text.find(separator, pos), text.size());
  std::wstring field = text.substr(pos, end - pos);
  pos = end + 1;
  return field;
}

std::wstring OrDefault(std::wstring value, const wchar_t* def) { return value.empty() ? def : value; }

bool FlagAt(const std::wstring& flags, size_t at, wchar_t letter) {
  // The place counts as well as the letter: an 'R' in the first place sets nothing. The sum gives
  // the lower-case letter.
  return at < flags.size() && (flags[at] == letter || flags[at] == letter + (L'a' - L'A'));
}
}  // namespace

int ParsePortText(const std::wstring& desc, SPortText& out) {
  size_t pos = 0;
  out.port = OrDefault(NextField(desc, pos, L':'), L"COM1") + L":";
  out.baud = OrDefault(NextField(desc, pos, L','), L"4800");
  out.parity = OrDefault(NextField(desc, pos, L','), L"N");
  out.dataBits = OrDefault(NextField(desc, pos, L','), L"8");
  out.stopBits = OrDefault(NextField(desc, pos, L','), L"1");
  const std::wstring flags = NextField(desc, pos, L',');
  // "COM1:4800,N,8,1" turns both lines on, while a flags field of "---" turns both off.
  if (flags.empty()) {
    out.flags = port::kDtr | port::kRts;
  } else {
    out.flags = (FlagAt(flags, 0, L'D') ? port::kDtr : 0) | (FlagAt(flags, 1, L'R') ? port::kRts : 0) |
                (FlagAt(flags, 2, L'X') ? port::kXonXoff : 0);
  }
  return 0;
}

std::wstring FormatPortText(const SPortText& desc) {
  std::wstring name = desc.port;
  while (!name.empty() && name.back() == L':') name.pop_back();
  std::wstring flags;
  flags += (desc.flags & port::kDtr) ? L'D' : L'-';
  flags += (desc.flags & port::kRts) ? L'R' : L'-';
  flags += (desc.flags & port::kXonXoff) ? L'X' : L'-';
  return name + L":" + desc.baud + L"," + desc.parity + L"," + desc.dataBits + L"," + desc.stopBits + L"," + flags;
}
