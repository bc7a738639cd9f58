// The microRecorder's user text as it comes off the line: any bytes, cut into
// lines, tidied, its declaration read (points parsed), then rewritten.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/marlo/text/EwUserText.h"
#include "drivers/marlo/text/MarloPoint.h"

// Cuts the widened bytes into lines inside the user text object, tidies them, and reads the
// declaration before anything is rewritten, so the parsers meet the input's own values and not
// those set at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = Cp1252ToWide(std::string(reinterpret_cast<const char*>(data), size));
  CEwUserText user;
  // The bound is <= so that text after the last '\n', even none, still makes a line: "a\n" gives
  // "a" and "", and empty input gives one empty line.
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find(L'\n', at), text.size());
    user.Lines().push_back(text.substr(at, end - at));
    at = end + 1;
  }
  user.Normalise();
  const wchar_t* section = L"FLIGHT DECLARATION";
  CDrvTaskPoint point;
  for (const wchar_t* key : {L"Take Off LatLong", L"Start LatLong", L"Finish LatLong", L"Land LatLong"})
    if (auto value = user.Get(section, key)) ParseMarloPoint(*value, point);
  for (const std::wstring& value : user.GetAll(section, L"TP LatLong")) ParseMarloPoint(value, point);
  // Every line is tried as a point, whatever its section or key; only one that parses is
  // formatted, since the point is shared between calls.
  for (const std::wstring& line : user.Lines())
    if (ParseMarloPoint(line, point)) FormatMarloPoint(point, L"TP");
  user.Set(L"USER DETAILS", CEwUserKey{L"Pilot Name", 10, 16, 32}, L"A PILOT");
  user.SetAll(section, CEwUserKey{L"TP LatLong", 10, 18, 0}, {L"x", L"y"}, L"Finish LatLong");
  user.Count(section, L"TP LatLong");
  return 0;
}
