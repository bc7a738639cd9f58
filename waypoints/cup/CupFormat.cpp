/*
 * Turns the split fields of a CUP line into a waypoint and a waypoint back into a line. Reading
 * follows the column kinds taken from the file's header, so the order is free; writing keeps the
 * fixed order of kCupHeader. A point without a full position is refused by the reader and gives an
 * empty line in the writer.
 */
#include "waypoints/cup/CupFormat.h"

#include <cmath>
#include <cwctype>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "waypoints/cup/CupFields.h"
#include "waypoints/point/WpBase.h"

namespace {
constexpr double kCupFormatUnset = CWpBase::kUnset;

bool Blank(std::wstring_view text) {
  for (wchar_t c : text)
    if (!std::iswspace(static_cast<wint_t>(c))) return false;
  return true;
}
}  // namespace

// Column c describes field first + c, so first skips leading fields. A short line leaves the
// remaining values as Clear set them.
bool ParseCupFields(CWpBase& wp, const std::vector<std::wstring>& fields, size_t first,
                    const std::vector<int32_t>& columns, CUnitConverter& units) {
  wp.Clear();
  bool haveLat = false, haveLon = false;
  // These are views into the fields and into description, which is declared outside the loop so
  // that it still lives when SetTexts reads them.
  std::wstring_view texts[CWpTexts::kFieldCount];
  std::wstring description;
  for (size_t c = 0; c < columns.size() && first + c < fields.size(); ++c) {
    const std::wstring& f = fields[first + c];
    bool error = false;
    switch (columns[c]) {
      case kCupName: texts[CWpTexts::kName] = f; break;
      case kCupCode: texts[CWpTexts::kCode] = f; break;
      case kCupCountry: texts[CWpTexts::kCountry] = f; break;
      case kCupFrequency: texts[CWpTexts::kFrequency] = f; break;
      case kCupUserData: texts[CWpTexts::kUserData] = f; break;
      case kCupDescription:
        description = CupDescriptionFromText(f);
        texts[CWpTexts::kDescription] = description;
        break;
      case kCupPictures:
        if (!f.empty()) wp.SetPictures(f);
        break;
      case kCupStyle: wp.style = ParseCupStyle(f); break;
      case kCupRunwayDirection: wp.SetRunwayDirection(ParseCupRunwayDirection(f)); break;
      case kCupElevation: wp.elevation = ParseCupLength(f, units); break;
      case kCupRunwayLength: wp.SetRunwayLength(ParseCupLength(f, units)); break;
      case kCupRunwayWidth: wp.SetRunwayWidth(ParseCupLength(f, units)); break;
      // The coordinate parser takes either letter case.
      case kCupLatitude:
        // A blank field never reaches the parser and leaves the flag as it was, so the line counts
        // as having no latitude.
        if (Blank(f)) break;
        wp.latitude = units.ParseLatitudeDdmm(f, &error, true);
        haveLat = !error;
        break;
      case kCupLongitude:
        if (Blank(f)) break;
        wp.longitude = units.ParseLongitudeDdmm(f, &error, true);
        haveLon = !error;
        break;
    }
  }
  wp.SetTexts(texts);
  if (!haveLat || !haveLon) {
    // Both are reset, so one readable coordinate never stays behind alone.
    wp.latitude = wp.longitude = kCupFormatUnset;
    return false;
  }
  return true;
}

std::wstring FormatCupLine(const CWpBase& wp, int32_t index, const CWpNameFormat* format) {
  if (!wp.HasPosition()) return std::wstring();
  std::wstring line;
  if (index >= 0) line += std::to_wstring(index) + L",";
  line += CupQuoted(wp.GetExportName(format)) + L",";
  line += CupQuotedIfNeeded(wp.GetCode()) + L"," + CupQuotedIfNeeded(wp.GetCountry()) + L",";
  line += FormatCupCoordinate(wp.latitude, 2, L'N', L'S') + L",";
  line += FormatCupCoordinate(wp.longitude, 3, L'E', L'W') + L",";
  line += FormatCupMetres(wp.elevation) + L",";
  // The two numberings differ: style 2 is written as 7, style 3 as 2.
  line += std::to_wstring(StyleToCup(wp.style)) + L",";
  // Points that are not landable leave the three runway fields empty, but their commas stay to
  // keep later columns in place.
  const bool runway = wp.IsLandable();
  if (runway && wp.GetRunwayDirection() != kCupFormatUnset) line += std::to_wstring(std::lround(wp.GetRunwayDirection() * geo::kRadToDeg));
  line += L",";
  if (runway) line += FormatCupMetres(wp.GetRunwayLength());
  line += L",";
  if (runway) line += FormatCupMetres(wp.GetRunwayWidth());
  line += L",";
  line += CupQuoted(wp.GetFrequency()) + L",";
  // Line ends are escaped first, since quoting would turn them into blanks.
  line += CupQuoted(CupDescriptionToText(wp.GetDescription())) + L",";
  line += CupQuoted(wp.GetUserData()) + L",";
  if (wp.GetPictures()) line += CupQuoted(wp.GetPictures()->GetDelimitedText(true));
  return line;
}
