/*
 * Builds a text that describes the program and the system, and writes it to a file ahead of text
 * the caller supplies. TerminalSystemDescription collects labelled lines and joins them into one
 * string. SaveTerminalLog calls it with the current local and UTC times, converts the whole to
 * bytes and writes them in one call.
 */
#include "settings/port/TerminalLog.h"

#include <cmath>
#include <vector>

#include "core/lists/TextRecords.h"
#include "core/text/ConverterBase.h"
#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"
#include "core/thread/CrashReport.h"
#include "platform/os/fs/file.h"
#include "platform/os/system/system_info.h"
#include "platform/os/text/text.h"

namespace {

std::wstring Wide(const std::string& text) { return plat::Utf8ToWide(text); }

std::wstring LogStart(double localNow) {
  int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
  SplitDate(localNow, year, month, day);
  SplitTimeRounded(localNow, hours, minutes, seconds);
  return FormattedText(L"Log start (y-m-d h:n:s): %04d-%02d-%02d %02d:%02d:%02d", year, month, day, hours, minutes,
                       seconds);
}

}  // namespace

std::wstring TerminalSystemDescription(double localNow, double utcNow) {
  // Both times count in days, so their difference times 240 is the zone in tenths of an hour: 5.5
  // hours ahead gives 55, and the line reads 5.50.
  std::vector<std::wstring> lines = {L"Binary date: " + Wide(__DATE__ " " __TIME__),
                                     L"Binary version: " + Wide(kProgramVersionText), L"Subversion: ", LogStart(localNow),
                                     FormattedText(L"Time zone: %.2f", std::round((localNow - utcNow) * 240.0) / 10.0)};
  plat::OsDescription os;
  uint32_t major = 0, minor = 0;
  // If the first call fails the second is not made, and os keeps its defaults. The four OS lines
  // are then left out.
  if (plat::GetOsVersion(major, minor) && plat::GetOsDescription(os)) {
    lines.push_back(FormattedText(L"OS version: %u.%u", major, minor));
    lines.push_back(FormattedText(L"OS build: %u", os.build));
    lines.push_back(L"OS Platform: " + Wide(os.system));
    lines.push_back(L"OS CSD Version: " + Wide(os.version));
  }
  lines.push_back(L"Platform type: " + (os.machine.empty() ? std::wstring(L"FAILED!") : Wide(os.machine)));
  lines.push_back(L"OEM info: " + (os.host.empty() ? std::wstring(L"FAILED!") : Wide(os.host)));
  std::wstring serial;
  GetDeviceIdText(serial);
  lines.push_back(L"Serial: " + serial);
  lines.push_back(L"AYG shell: 0");
  std::wstring text;
  for (const std::wstring& line : lines)
    if (!line.empty()) text += line + L"\r\n";
  return text;
}

bool SaveTerminalLog(const std::wstring& path, const std::wstring& shown) {
  plat::File file;
  if (file.Open(path, plat::GENERIC_WRITE, 0, plat::CREATE_ALWAYS) != 0) return false;
  CConverterBase converter;
  const std::wstring whole = TerminalSystemDescription(NowLocal(), NowUtc()) + shown;
  const char* bytes = converter.ToMultiByte(whole.c_str(), static_cast<int>(whole.size()));
  // Counted after the conversion, since a wide character can take more than one byte; a null
  // result counts as 0.
  const uint32_t length = bytes ? static_cast<uint32_t>(std::char_traits<char>::length(bytes)) : 0;
  uint32_t written = 0;
  // A write that stops short is a failure too.
  const bool ok = file.Write(bytes, length, &written) == 0 && written == length;
  file.Close();
  return ok;
}
