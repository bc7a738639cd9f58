/*
 * Converts one user record to and from its text line and ties it to an airspace item. Writing and
 * reading share a fixed field order, so a change to one side needs the same change on the other.
 * Matches compares the key part of a record, its name and source values, with an item, and ApplyTo
 * then puts the user's part on that item. Small parsers give each field a fallback for empty,
 * unknown or unreadable text, so a damaged line still yields a record.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwctype>

#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "airspace/user/UserAirspaces.h"
#include "core/lists/StrList.h"
#include "core/text/CheckedInt.h"
#include "core/text/ConverterBase.h"
#include "core/text/FormatText.h"

using namespace airspace;

namespace {

// The fields at index 0 to 18. Changing this number stops FromText from compiling until its reads
// are looked at again.
constexpr int kFields = 19;

// Compares character by character in upper case, as the current C locale defines it; different
// lengths are unequal at once.
bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

// The reader trims unquoted fields and cuts them at commas and control
// characters: a name or station with any of these, a quote, or a blank at an
// end is quoted, so that it still matches its airspace when read back.
bool NeedsQuotes(const std::wstring& text) {
  if (!text.empty() && (std::iswspace(static_cast<wint_t>(text.front())) || std::iswspace(static_cast<wint_t>(text.back()))))
    return true;
  for (wchar_t c : text)
    if (static_cast<uint32_t>(c) < 32 || c == L'"' || c == L',') return true;
  return false;
}

// Numbers in the one form every locale reads back.
std::wstring Number(double value) {
  // Large enough for the limits, which come from floats: the largest float has 39 digits, which
  // with sign, point and six decimals makes 47 characters. to_chars writes no terminating zero, so
  // the text ends at r.ptr.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::wstring(buffer, r.ptr);
}

std::wstring Number(int value) { return std::to_wstring(value); }

std::wstring Frequency(int32_t kHz) {
  if (kHz == kNoValueInt) return L"---";
  // The kHz part keeps its leading zeros: 118005 gives "118.005".
  return FormattedText(L"%d.%03d", kHz / 1000, kHz % 1000);
}

int ParseIntField(const std::wstring& text) {
  if (text.empty()) return 0;
  // Dashes alone mean no value, which is different from an empty field, read as 0.
  if (text.find_first_not_of(L'-') == std::wstring::npos) return kNoValueInt;
  std::string narrow(text.begin(), text.end());
  int value = 0;
  const char* begin = narrow.data();
  // from_chars accepts a minus but no plus sign, so a plus is skipped first.
  if (*begin == '+') ++begin;
  const auto r = std::from_chars(begin, narrow.data() + narrow.size(), value);
  // Text after the digits is ignored, "12x" reading as 12; without digits or beyond an int the
  // result is 0.
  return r.ec == std::errc() ? value : 0;
}

// Limits become whole metres in an int; a number beyond that is refused
// (false) and read as 0, as an unreadable one.
bool ParseFloatField(const std::wstring& text, float& out) {
  out = 0.0f;
  if (text.empty()) return true;
  if (text.find_first_not_of(L'-') == std::wstring::npos) {
    out = -16384.0f;
    return true;
  }
  std::string narrow;
  // A decimal comma is accepted too: "152,4" reads as 152.4, provided the field was quoted so that
  // the comma did not split it.
  for (wchar_t c : text) narrow += c == L',' ? '.' : static_cast<char>(c);
  double value = 0;
  const auto r = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  if (r.ec != std::errc()) return true;
  int whole;
  // Only the check uses the rounded number; the limit itself keeps its fraction.
  if (!ToIntChecked(std::round(value), whole)) return false;
  out = static_cast<float>(value);
  return true;
}

// kHz; a number no kHz int holds ("1e9", "nan", "inf") is refused (false).
bool ParseFrequencyField(const std::wstring& text, int32_t& out) {
  out = kNoValueInt;
  if (text.rfind(L"---", 0) == 0 || text.rfind(L"N/A", 0) == 0) return true;
  std::string narrow(text.begin(), text.end());
  double mhz = 0;
  const auto r = std::from_chars(narrow.data(), narrow.data() + narrow.size(), mhz);
  if (r.ec != std::errc()) return true;
  int32_t kHz;
  // The added half makes the cut to an int round: 122.8 MHz becomes 122800.5 and then 122800, even
  // if the product falls a trace below the whole kHz.
  if (!ToIntChecked(mhz * 1000 + 0.5, kHz)) return false;
  // A readable frequency outside this range is left as no value without being reported as refused.
  if (kHz >= kFrequencyMin && kHz <= kFrequencyMax) out = kHz;
  return true;
}

}  // namespace

CUserAirspaceRecord::CUserAirspaceRecord() = default;

void CUserAirspaceRecord::ApplyTo(CAirspaceItem& item) const {
  // The file's values stay the item's key for its next save.
  item.KeepSource();
  item.type = type;
  item.airspaceClass = airspaceClass;
  item.lowerRef = lowerRef;
  item.lower = lower;
  item.upperRef = upperRef;
  item.upper = upper;
  // The stored pause is turned back into the running program's clock, so the result depends on
  // when the record is applied.
  item.warningPause = PauseFromStored(warningPause, ProgramSeconds(), ProgramUtcOffsetDays());
  item.frequency = frequency;
  item.stationName = stationName;
}

// The name ignores case, the station name does not. The source values must be equal, so when an
// airspace file changes a lower limit from 300 to 450, the old record no longer applies to it.
bool CUserAirspaceRecord::Matches(const CAirspaceItem& item) const {
  if (!EqualNoCase(name, item.name.Get())) return false;
  const CAirspaceSource source = item.Source();
  return sourceType == source.type && sourceClass == source.airspaceClass && sourceLowerRef == source.lowerRef &&
         sourceLower == source.lower && sourceUpperRef == source.upperRef && sourceUpper == source.upper &&
         sourceFrequency == source.frequency && sourceStationName == source.stationName;
}

std::wstring CUserAirspaceRecord::ToText() const {
  std::wstring line;
  bool first = true;  // not line.empty(): an empty name is a field too
  for (const std::wstring& f :
       {name, Number(1), Number(sourceType), Number(sourceClass), Number(sourceLowerRef), Number(sourceLower),
        Number(sourceUpperRef), Number(sourceUpper), Number(type), Number(airspaceClass), Number(lowerRef),
        Number(static_cast<double>(lower)), Number(upperRef), Number(static_cast<double>(upper)),
        Number(warningPause), Frequency(sourceFrequency), Frequency(frequency), sourceStationName, stationName}) {
    if (!first) line += L',';
    first = false;
    line += NeedsQuotes(f) ? QuoteText(f, L'"') : f;
  }
  return line;
}

bool CUserAirspaceRecord::FromText(const std::wstring& text) {
  // Duplicates have to be accepted: source and user values are often equal, and a dropped field
  // would shift all later ones.
  CStrList fields(true, kDupAccept, L'"', L',', true);
  fields.SetDelimitedText(text, true);
  // A field missing from a short line reads as empty, which gives 0 for integers and limits and no
  // value for frequencies.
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
  bool ok = ParseFloatField(field(11), lower);
  upperRef = ParseIntField(field(12));
  // The parser stands before the && so that the field is read even after an earlier one was
  // refused.
  ok = ParseFloatField(field(13), upper) && ok;
  warningPause = ParseIntField(field(14));
  ok = ParseFrequencyField(field(15), sourceFrequency) && ok;
  ok = ParseFrequencyField(field(16), frequency) && ok;
  sourceStationName = field(17);
  stationName = field(18);
  static_assert(kFields == 19);
  return ok;
}
