#include <charconv>
#include <cmath>
#include <cstdio>

#include "airspace/item/AirspaceItem.h"
#include "airspace/user/UserAirspaces.h"
#include "core/lists/StrList.h"
#include "core/text/ConverterBase.h"

using namespace airspace;

namespace {

constexpr int kFields = 19;

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

// Numbers in the one form every locale reads back.
std::wstring Number(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::wstring(buffer, r.ptr);
}

std::wstring Number(int value) { return std::to_wstring(value); }

std::wstring Frequency(int32_t kHz) {
  if (kHz == kNoValueInt) return L"---";
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"%d.%03d", kHz / 1000, kHz % 1000);
  return buffer;
}

int ParseIntField(const std::wstring& text) {
  if (text.empty()) return 0;
  if (text.find_first_not_of(L'-') == std::wstring::npos) return kNoValueInt;
  std::string narrow(text.begin(), text.end());
  int value = 0;
  const char* begin = narrow.data();
  if (*begin == '+') ++begin;
  const auto r = std::from_chars(begin, narrow.data() + narrow.size(), value);
  return r.ec == std::errc() ? value : 0;
}

float ParseFloatField(const std::wstring& text) {
  if (text.empty()) return 0.0f;
  if (text.find_first_not_of(L'-') == std::wstring::npos) return -16384.0f;
  std::string narrow;
  for (wchar_t c : text) narrow += c == L',' ? '.' : static_cast<char>(c);
  double value = 0;
  const auto r = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  return r.ec == std::errc() ? static_cast<float>(value) : 0.0f;
}

int32_t ParseFrequencyField(const std::wstring& text) {
  if (text.rfind(L"---", 0) == 0 || text.rfind(L"N/A", 0) == 0) return kNoValueInt;
  std::string narrow(text.begin(), text.end());
  double mhz = 0;
  const auto r = std::from_chars(narrow.data(), narrow.data() + narrow.size(), mhz);
  if (r.ec != std::errc()) return kNoValueInt;
  const auto kHz = static_cast<int32_t>(mhz * 1000 + 0.5);
  return kHz < kFrequencyMin || kHz > kFrequencyMax ? kNoValueInt : kHz;
}

}  // namespace

CUserAirspaceRecord::CUserAirspaceRecord() = default;

void CUserAirspaceRecord::ApplyTo(CAirspaceItem& item) const {
  item.type = type;
  item.airspaceClass = airspaceClass;
  item.lowerRef = lowerRef;
  item.lower = lower;
  item.upperRef = upperRef;
  item.upper = upper;
  item.warningPause = warningPause;
  item.frequency = frequency;
  item.stationName = stationName;
}

bool CUserAirspaceRecord::Matches(const CAirspaceItem& item) const {
  return EqualNoCase(name, item.name) && sourceType == item.sourceType && sourceClass == item.sourceClass &&
         sourceLowerRef == item.sourceLowerRef && sourceLower == item.sourceLower &&
         sourceUpperRef == item.sourceUpperRef && sourceUpper == item.sourceUpper &&
         sourceFrequency == item.sourceFrequency && sourceStationName == item.sourceStationName;
}

std::wstring CUserAirspaceRecord::ToText() const {
  CStrList fields(true, kDupAccept, L'"', L',', true);
  for (const std::wstring& f :
       {name, Number(1), Number(sourceType), Number(sourceClass), Number(sourceLowerRef), Number(sourceLower),
        Number(sourceUpperRef), Number(sourceUpper), Number(type), Number(airspaceClass), Number(lowerRef),
        Number(static_cast<double>(lower)), Number(upperRef), Number(static_cast<double>(upper)),
        Number(warningPause), Frequency(sourceFrequency), Frequency(frequency), sourceStationName, stationName})
    fields.Add(f);
  return fields.GetDelimitedText(true);
}

void CUserAirspaceRecord::FromText(const std::wstring& text) {
  CStrList fields(true, kDupAccept, L'"', L',', true);
  fields.SetDelimitedText(text, true);
  auto field = [&fields](int i) { return fields.GetAtOrEmpty(i); };
  name = field(0);
  sourceType = ParseIntField(field(2));
  sourceClass = ParseIntField(field(3));
  sourceLowerRef = ParseIntField(field(4));
  sourceLower = ParseIntField(field(5));
  sourceUpperRef = ParseIntField(field(6));
  sourceUpper = ParseIntField(field(7));
  type = ParseIntField(field(8));
  airspaceClass = ParseIntField(field(9));
  lowerRef = ParseIntField(field(10));
  lower = ParseFloatField(field(11));
  upperRef = ParseIntField(field(12));
  upper = ParseFloatField(field(13));
  warningPause = ParseIntField(field(14));
  sourceFrequency = ParseFrequencyField(field(15));
  frequency = ParseFrequencyField(field(16));
  sourceStationName = field(17);
  stationName = field(18);
  static_assert(kFields == 19);
}
