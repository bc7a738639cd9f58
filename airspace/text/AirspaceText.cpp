/*
 * Makes the texts shown for airspace limits, types, classes and distances, and reads name and
 * version from the header of an airspace file. Words go through the translation with an English
 * text beside them, while heights and distances mostly follow the active units. Values that are
 * unknown or out of range end in a placeholder or an empty text, so callers need no error path.
 */
#include "airspace/text/AirspaceText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "airspace/item/AirspaceEnvironment.h"
#include "airspace/item/AirspaceTypes.h"
#include "airspace/text/UnitsAccess.h"
#include "core/geo/UnitConverter.h"
#include "core/io/StrmUtil.h"
#include "core/lists/KeyValueList.h"
#include "core/locale/Localization.h"
#include "core/text/CheckedInt.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "core/text/Utf8.h"

using namespace airspace;

namespace {

constexpr double kFeetPerMetre = 3.2808399;

std::wstring Tr(int id, const wchar_t* english) {
  std::wstring out;
  Translate(out, id, english);
  return out;
}

std::wstring FormatAltitudeValue(double metres, bool withUnit) {
  std::wstring out;
  ActiveUnits().FormatAltitude(out, L"%.0f", metres, withUnit);
  return out;
}

}  // namespace

// main is in feet or flight levels whatever units are active; altitude follows the active units.
// Both start as unknown, so a branch that sets nothing leaves the dashes.
void FormatLimit(std::wstring& main, std::wstring& altitude, int limitRef, double metres) {
  main = L"---";
  altitude = L"---";
  // A limit whose feet no int holds has no text but the unknown one.
  int feet = 0;
  // Negative heights count as ground too, under each of the three height references.
  const bool ground = metres < 10.0;
  const bool known = ToIntChecked(RoundHalfAway(metres * kFeetPerMetre), feet);
  switch (limitRef) {
    case kRefAgl:
      if (ground) main = Tr(45246, L"Ground");
      else if (known) main = FormattedText(L"%dAGL", feet);
      break;
    case kRefMsl:
      if (ground) {
        main = Tr(45246, L"Ground");
      } else if (known) {
        main = FormattedText(L"%dMSL", feet);
        altitude = FormatAltitudeValue(metres, true);
      }
      break;
    case kRefStd:
      if (ground) {
        main = Tr(45246, L"Ground");
      } else if (known) {
        // Rounded to the nearest 50 feet, then cut to hundreds: 9530 feet becomes 9550 and shows
        // as FL95.
        main = FormattedText(L"FL%lld", static_cast<long long>((feet + 25.0) / 50.0) * 50 / 100);
        const double qnh = AirspaceSettings().GetQnhCorrection();
        // Without a known correction there is no altitude to show.
        if (IsDefined(qnh)) altitude = FormatAltitudeValue(metres + qnh, true);
      }
      break;
    case kRefUnlimited: main = Tr(45247, L"Unlimited"); break;
    case kRefNotam: main = Tr(45248, L"NOTAM"); break;
    default: break;
  }
}

std::wstring FormatLimitText(int limitRef, double metres) {
  std::wstring main, altitude;
  FormatLimit(main, altitude, limitRef, metres);
  return main;
}

std::wstring GetAirspaceTypeText(int type) {
  struct Row {
    int type;
    int id;
    const wchar_t* text;
  };
  static const Row kRows[] = {{2, 45249, L"CTR"},    {3, 45250, L"(R)"},     {4, 45251, L"(P)"},
                              {5, 45252, L"(D)"},    {6, 45253, L"TRA"},     {7, 45254, L"TMA"},
                              {8, 45255, L"TIZ"},    {9, 45256, L"Airway"},  {10, 45257, L"CTA"},
                              {11, 45258, L"Glider"}, {12, 45259, L"TMZ"},   {13, 45260, L"Mil."},
                              {14, 46070, L"RMZ"},   {16, 45248, L"NOTAM"}};
  // A type without a row, such as 15, gives an empty text.
  for (const Row& r : kRows) {
    if (r.type == type) return Tr(r.id, r.text);
  }
  return {};
}

std::wstring GetAirspaceClassText(int airspaceClass) {
  static const int kIds[] = {45050, 45051, 45052, 45053, 45054, 45055, 45721};
  static const wchar_t* const kTexts[] = {L"Class A", L"Class B", L"Class C", L"Class D",
                                          L"Class E", L"Class F", L"Class G"};
  // Classes count from 1, the tables from 0.
  if (airspaceClass < 1 || airspaceClass > 7) return {};
  return Tr(kIds[airspaceClass - 1], kTexts[airspaceClass - 1]);
}

std::wstring FormatHorizontalDistance(double metres, double bearing) {
  if (metres == 0.0) return Tr(45046, L"Inside");
  std::wstring out;
  ActiveUnits().FormatDistanceWithUnit(out, metres);
  // Without a defined bearing the distance stands alone.
  if (IsDefined(bearing)) {
    std::wstring b;
    ActiveUnits().FormatBearing(b, bearing, true, false, false);
    out += L"/" + b;
  }
  return out;
}

std::wstring FormatVerticalDistance(double metres, bool withUnit) {
  // Must precede the sign test, or the marker for no value would be printed as a distance.
  if (metres == airspace::kNoValue) return Tr(45039, L"Unknown");
  if (metres == 0.0) return Tr(45046, L"Inside");
  const std::wstring format = metres < 0 ? Tr(45125, L"Below %s") : Tr(45126, L"Above %s");
  const std::wstring value = FormatAltitudeValue(std::fabs(metres), withUnit);
  std::wstring out = format;
  // The value is put in by search, not by a format call, so a translation that lacks "%s" is shown
  // as it is, without the number.
  const size_t at = out.find(L"%s");
  if (at != std::wstring::npos) out.replace(at, 2, value);
  return out;
}

// Guesses which unit a height was written in by asking whether its metres or its feet lie closer
// to a multiple of 50. Returns 1 for feet and 0 for metres, the latter also when a number does not
// fit an int.
int GuessAltitudeUnit(double metres, int& wholeMetres, int& feet) {
  const double f = metres * kFeetPerMetre;
  int m, wholeFeet, steps, stepFeet;
  if (!ToIntChecked(metres, m) || !ToIntChecked(f, wholeFeet) || !ToIntChecked((f + 25.0) / 50.0, steps) ||
      !ToIntChecked(50.0 * steps, stepFeet)) {
    wholeMetres = feet = kNoValueInt;
    return 0;
  }
  const int feetDeviation = wholeFeet - stepFeet;
  const int metreDeviation = m - 50 * (m / 50);
  // 1000 m lies on a step while its feet are about 20 off, so metres win. 457.2 m is 7 off while
  // its 1500 feet fit, so feet win. A tie goes to feet.
  if (std::abs(metreDeviation) < std::abs(feetDeviation)) {
    wholeMetres = m;
    feet = stepFeet;
    return 0;
  }
  // Both outputs carry the feet number here, so wholeMetres is in metres only when the result is
  // 0.
  wholeMetres = feet = stepFeet;
  return 1;
}

void ReadAirspaceFileInfo(const std::wstring& path, std::wstring& name, std::wstring& version) {
  auto file = OpenFileStream(path);
  if (!file) {
    version = Tr(0, L"File not found");
    return;
  }
  uint8_t header[210] = {};
  uint32_t got = 0;
  file->Read(header, sizeof header, &got);
  // 132 bytes are the four of the mark and the 128 of the text. A shorter or different file leaves
  // name and version as the caller set them.
  if (got < 132 || std::memcmp(header, "\xC2QVB", 4) != 0) return;
  const char* info = reinterpret_cast<const char*>(header + 4);
  std::wstring text;
  // The length is bounded because a full text field need not end in a NUL.
  DecodeUtf8Text(std::string_view(info, strnlen(info, 128)), text);
  CKeyValueList values(text.c_str());
  // The present name is the fallback, so a header without one keeps it.
  name = values.Get(L"name", name);
  const std::wstring v = values.Get(L"version", L"");
  if (!v.empty()) version = Tr(0, L"Version") + L": " + v;
}
