/*
 * Fills the flight header from the A record and the H records, one line per call in any order.
 * ParseHRecord finds the field by its three-letter key in a table of member pointers, so a new
 * text field needs only a new row there and a line in Clear. A repeated key replaces the earlier
 * value, and an unknown key changes nothing. The two lookups at the end turn maker codes and datum
 * spellings into values and keep no state.
 */
#include "igc/FlightInfo.h"

#include "core/geo/UnitConverter.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"

namespace {

constexpr std::wstring_view kBlanks = L" \t\r\n";

// A text of blanks alone gives an empty string.
std::wstring Trimmed(std::wstring_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::wstring_view::npos) return {};
  return std::wstring(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// "HFPLT" gives "PLT". A line of two characters or fewer gives an empty key, which matches no row.
std::wstring_view KeyOf(std::wstring_view line) { return line.size() > 2 ? line.substr(2, 3) : std::wstring_view(); }

// The sizes are compared first because StartsWith alone would also accept a longer text.
bool SameNoCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && StartsWith(a, b, true);
}

}  // namespace

CFlightInfo::CFlightInfo() { Clear(); }

const wchar_t* CFlightInfo::GetClassName() const { return L"CFlightInfo"; }

void CFlightInfo::Clear() {
  for (std::wstring* text : {&frType, &recorderSerial, &manufacturer, &hardwareVersion, &firmwareVersion, &gpsReceiver,
                             &datum, &iRecordCodes, &jRecordCodes, &pilot, &secondCrew, &gliderType, &gliderId,
                             &competitionId, &competitionClass})
    text->clear();
  fixAccuracy = 100;
  timeZone = kNoValue;
}

void CFlightInfo::ParseHRecord(std::wstring_view line, CUnitConverter& units) {
  const std::wstring_view key = KeyOf(line);
  const size_t colon = line.find(L':');
  // A line without a colon is taken whole as the value.
  const std::wstring_view value = colon == std::wstring_view::npos ? line : line.substr(colon + 1);
  // Names and identifiers lose surrounding blanks; recorder texts stay as written.
  static const struct {
    const wchar_t* key;
    std::wstring CFlightInfo::*field;
    bool trim;
  } kTexts[] = {{L"PLT", &CFlightInfo::pilot, true},           {L"CM2", &CFlightInfo::secondCrew, true},
                {L"GTY", &CFlightInfo::gliderType, true},      {L"GID", &CFlightInfo::gliderId, true},
                {L"CID", &CFlightInfo::competitionId, true},   {L"CCL", &CFlightInfo::competitionClass, true},
                {L"FTY", &CFlightInfo::frType, false},         {L"RHW", &CFlightInfo::hardwareVersion, false},
                {L"RFW", &CFlightInfo::firmwareVersion, false}, {L"GPS", &CFlightInfo::gpsReceiver, false},
                {L"DTM", &CFlightInfo::datum, false}};
  for (const auto& t : kTexts)
    if (SameNoCase(key, t.key)) {
      this->*t.field = t.trim ? Trimmed(value) : std::wstring(value);
      return;
    }
  if (SameNoCase(key, L"FXA")) {
    // Read from the text right after the key, not after a colon: "HFFXA035" gives 35.
    fixAccuracy = units.ParseIntField(line, 5, -1, nullptr, 0);
  } else if (SameNoCase(key, L"TZN")) {
    // Hours become a fraction of a day, so 6 is stored as 0.25. CFlightBase reads the same key for
    // itself, in whole hours, and keeps seconds.
    timeZone = units.ParseDouble(value, 0.0) / 24.0;
  }
}

void CFlightInfo::ParseARecord(std::wstring_view line) {
  // Characters 1 to 3 are the maker's code and the next five, at most, the serial. A line too
  // short for a serial empties it, whereas an unknown code leaves the manufacturer as it was.
  recorderSerial = std::wstring(line.size() > 4 ? line.substr(4, 5) : std::wstring_view());
  if (const wchar_t* name = IgcManufacturerName(line.size() > 1 ? line.substr(1, 3) : std::wstring_view()))
    manufacturer = name;
}

// Several codes may share one name. The result points to a literal, so the caller never frees it.
const wchar_t* IgcManufacturerName(std::wstring_view code) {
  static const struct {
    const wchar_t* code;
    const wchar_t* name;
  } kMakers[] = {{L"FIL", L"Brevant Navigation"},
                 {L"NVK", L"Brevant Navigation"},
                 {L"SDI", L"Brevant Navigation"},
                 {L"ZAN", L"Zander"},
                 {L"CAM", L"Cambridge Aero Instruments"},
                 {L"PES", L"Peschges Variometer"},
                 {L"PRT", L"Print Technik"},
                 {L"EWA", L"EW Avionics"},
                 {L"GCS", L"Garrecht Computersysteme"},
                 {L"GAR", L"Tessar Co."},
                 {L"SKV", L"Skarvel"},
                 {L"XQW", L"Skarvel"},
                 {L"XSK", L"Skarvel"},
                 {L"QEL", L"NORVIK"}};
  for (const auto& maker : kMakers)
    if (SameNoCase(code, maker.code)) return maker.name;
  return nullptr;
}

// The whole text has to match, so a trailing blank gives 999; ParseHRecord stores the datum
// untrimmed.
int IgcDatumCode(std::wstring_view text) {
  for (const wchar_t* name : {L"WGS84", L"WGS 84", L"WGS-84", L"WGS1984", L"WGS 1984", L"WGS-1984"})
    if (SameNoCase(text, name)) return 100;
  return 999;
}
