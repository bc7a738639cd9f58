/*
 * Writes a declared point as the body of an IGC C record and reads it back, leaving the coordinate
 * layout to the shared C-record writer and parser. The record letter is cut off on the way out and
 * put back before parsing.
 */
#include "drivers/marlo/text/MarloPoint.h"

#include <cmath>
#include <cwctype>

#include "core/geo/UnitConverter.h"
#include "igc/IgcRecordFormat.h"
#include "waypoints/taskpoint/PointText.h"

namespace {
constexpr wchar_t kNotAvailable[] = L"N/A";
}  // namespace

bool MarloPointEmpty(const CDrvTaskPoint& point) { return !DrvPointHasPosition(point); }

std::wstring FormatMarloPoint(const CDrvTaskPoint& point, const wchar_t* roleLabel) {
  // The space in front separates the name from the coordinates; ParseMarloPoint strips leading
  // spaces again.
  const std::wstring name = L" " + (point.name.empty() ? std::wstring(roleLabel) : point.name);
  // No position is written as absent: zeros would be a real point on the equator.
  if (MarloPointEmpty(point)) return std::wstring(kNotAvailable) + kNotAvailable + name;
  CUnitConverter units;
  std::wstring record;
  FormatIgcCPointRecord(record, units, name, point.latitude, point.longitude, point.elevation,
                        point.elevation != kDrvNoElevation, L'N', L'E');
  return record.substr(1);
}

bool ParseMarloPoint(const std::wstring& value, CDrvTaskPoint& point) {
  if (value.size() >= 3 && std::towupper(value[0]) == L'N' && value[1] == L'/' && std::towupper(value[2]) == L'A')
    return false;
  CPointTextFields fields;
  ParseIgcCRecord(L"C" + value.substr(0, 90), fields);
  if (fields.latitude == CPointTextFields::kUnset || fields.longitude == CPointTextFields::kUnset) return false;
  // From here on the caller's point is overwritten: a value at 0/0 returns false with the point
  // reset, while the earlier returns leave it as it was.
  point = CDrvTaskPoint();
  if (std::fabs(fields.latitude) < 0.00001 && std::fabs(fields.longitude) < 0.00001) return false;
  const size_t first = fields.name.find_first_not_of(L' ');
  point.name = first == std::wstring::npos ? std::wstring() : fields.name.substr(first);
  point.latitude = fields.latitude;
  point.longitude = fields.longitude;
  point.elevation = fields.elevation;
  return true;
}
