// Waypoints and routes as CUP text: the waypoint lines by the CUP field
// readers and writers of the waypoint files, the routes as the task lines of
// the related-tasks section (route name, then the point names; "???" a
// point without a waypoint). Options and zones of tasks do not reach a device.
#include <cwctype>

#include "core/geo/UnitConverter.h"
#include "core/text/Utf8.h"
#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "waypoints/cup/CupFields.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/point/WpBase.h"

namespace {

constexpr const wchar_t* kTasksLine = L"-----Related Tasks-----";
constexpr const wchar_t* kNoWaypoint = L"???";
// CUP styles with a runway.
constexpr int kCupFirstLandable = 2, kCupLastLandable = 5;

// An unset length becomes 0, the value FormatWaypoint leaves out for runway length and width.
double KnownLength(std::wstring_view text, CUnitConverter& units) {
  const double metres = ParseCupLength(text, units);
  return metres == CWpBase::kUnset ? 0 : metres;
}

// False without a position.
bool ReadWaypoint(const std::vector<std::wstring>& fields, const std::vector<int32_t>& columns, CUnitConverter& units,
                  CDrvWaypoint& wp) {
  // The caller passes the same object for each line, after moving from it, so old values must not
  // carry over into columns this line lacks.
  wp = CDrvWaypoint();
  bool lat = false, lon = false;
  // The header decides what each field means. A line shorter than the header leaves the remaining
  // values at their defaults.
  for (size_t c = 0; c < columns.size() && c < fields.size(); ++c) {
    const std::wstring& f = fields[c];
    bool error = false;
    switch (columns[c]) {
      case kCupName: wp.name = f; break;
      case kCupCode: wp.code = f; break;
      case kCupCountry: wp.country = f; break;
      case kCupFrequency: wp.frequency = f; break;
      case kCupUserData: wp.userData = f; break;
      case kCupDescription: wp.description = CupDescriptionFromText(f); break;
      case kCupStyle: wp.style = static_cast<int>(std::wcstol(f.c_str(), nullptr, 10)); break;
      case kCupRunwayDirection: wp.runwayDirection = static_cast<int>(std::wcstol(f.c_str(), nullptr, 10)); break;
      case kCupElevation: wp.elevation = KnownLength(f, units); break;
      case kCupRunwayLength: wp.runwayLength = KnownLength(f, units); break;
      case kCupRunwayWidth: wp.runwayWidth = KnownLength(f, units); break;
      case kCupLatitude:
        wp.latitude = units.ParseLatitudeDdmm(f, &error, true);
        // An empty field counts as missing whatever the parser reports, so a blank latitude makes
        // the line fail.
        lat = !f.empty() && !error;
        break;
      case kCupLongitude:
        wp.longitude = units.ParseLongitudeDdmm(f, &error, true);
        lon = !f.empty() && !error;
        break;
      default: break;
    }
  }
  return lat && lon;
}

std::wstring FormatWaypoint(const CDrvWaypoint& wp) {
  // Styles 2 to 5 carry runway values. For other styles the fields stay empty but their commas are
  // still written, so the later columns keep their places.
  const bool runway = wp.style >= kCupFirstLandable && wp.style <= kCupLastLandable;
  std::wstring line = CupQuoted(wp.name) + L"," + CupQuotedIfNeeded(wp.code) + L"," + CupQuotedIfNeeded(wp.country) + L",";
  line += FormatCupCoordinate(wp.latitude, 2, L'N', L'S') + L",";
  line += FormatCupCoordinate(wp.longitude, 3, L'E', L'W') + L",";
  line += FormatCupMetres(wp.elevation) + L"," + std::to_wstring(wp.style) + L",";
  if (runway) line += std::to_wstring(wp.runwayDirection);
  line += L",";
  if (runway && wp.runwayLength > 0) line += FormatCupMetres(wp.runwayLength);
  line += L",";
  if (runway && wp.runwayWidth > 0) line += FormatCupMetres(wp.runwayWidth);
  line += L"," + CupQuoted(wp.frequency) + L"," + CupQuoted(CupDescriptionToText(wp.description)) + L",";
  line += CupQuotedIfNeeded(wp.userData) + L",";
  return line;
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

// One dash on each side is enough and case is ignored, so the line WriteCup writes matches, as do
// forms with fewer dashes.
bool IsTasksLine(const std::wstring& line) { return Upper(line).find(L"-RELATED TASKS-") != std::wstring::npos; }

// Lines of the task section that describe a task rather than name one.
bool IsTaskDetail(const std::wstring& line, const std::wstring& first) {
  // The quote is looked for in the raw line: a route named "Options" in quotes stays a route,
  // while a bare Options line is a task detail.
  const size_t start = line.find_first_not_of(L" \t");
  const bool quoted = start != std::wstring::npos && line[start] == L'"';
  const std::wstring key = Upper(first);
  return key.find(L"STARTS=") != std::wstring::npos || key.find(L"OBSZONE=") != std::wstring::npos ||
         key.find(L"POINT=") != std::wstring::npos || (!quoted && key.find(L"OPTIONS") != std::wstring::npos);
}

// The first waypoint of that export name, without regard to case; -1 none.
int FindByName(const std::vector<std::wstring>& names, const std::wstring& name) {
  // Leaves before the search, since an empty name would otherwise match the first unnamed
  // waypoint.
  if (name.empty() || name == kNoWaypoint) return -1;
  const std::wstring wanted = Upper(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (Upper(names[i]) == wanted) return static_cast<int>(i);
  return -1;
}

std::vector<std::wstring> Lines(std::string_view text) {
  std::wstring wide;
  // UTF-8 is tried first; text that fails to decode is taken as Cp1252, the encoding WriteCup
  // produces.
  if (!DecodeUtf8Text(text, wide)) wide = Cp1252ToWide(text);
  std::vector<std::wstring> lines;
  // A last line without a newline ends at the text's end, and end + 1 then stops the loop. Empty
  // lines are dropped, so the header is the first line with content.
  for (size_t at = 0; at < wide.size();) {
    size_t end = wide.find(L'\n', at);
    if (end == std::wstring::npos) end = wide.size();
    std::wstring line = wide.substr(at, end - at);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

}  // namespace

// Fails when the header lacks position columns or a waypoint line has no position; set then keeps
// the waypoints read before that line. Empty text succeeds with an empty set.
bool CDrvTextCodec::ReadCup(std::string_view text, CDrvWaypointSet& set) {
  set = CDrvWaypointSet();
  const std::vector<std::wstring> lines = Lines(text);
  if (lines.empty()) return true;
  std::vector<std::wstring> fields;
  SplitCupFields(lines[0], fields, size_t(kCupMaxColumns));
  const std::vector<int32_t> columns = CupColumnsFromHeader(fields);
  if (!CupColumnsHavePosition(columns)) return false;
  CUnitConverter units;  // default state: '.' decimals, metres
  CDrvWaypoint wp;
  std::vector<std::wstring> names;
  size_t i = 1;
  for (; i < lines.size() && !IsTasksLine(lines[i]); ++i) {
    SplitCupFields(lines[i], fields, columns.size());
    if (!ReadWaypoint(fields, columns, units, wp)) {
      DrvLog("Waypoint text: line %d has no position", static_cast<int>(i + 1));
      return false;
    }
    // The name is copied before wp is moved away. Both lists grow together, so an index in names
    // is also the waypoint's index in set.
    names.push_back(wp.name);
    set.waypoints.push_back(std::move(wp));
    if (set.waypoints.size() % 1000 == 0) DrvLog("  loaded wp: %d", static_cast<int>(set.waypoints.size()));
  }
  // Steps over the separator line. Without one, i is already at the end and the loop does not run.
  for (++i; i < lines.size(); ++i) {
    SplitCupFields(lines[i], fields, kCupMaxTaskFields);
    if (fields.empty() || IsTaskDetail(lines[i], fields[0])) continue;
    CDrvRoute route;
    route.name = fields[0];
    // A name that is not found still adds -1, so the route keeps its number of points and their
    // order.
    for (size_t f = 1; f < fields.size(); ++f) route.points.push_back(FindByName(names, fields[f]));
    set.routes.push_back(std::move(route));
  }
  return true;
}

bool CDrvTextCodec::WriteCup(const CDrvWaypointSet& set, std::string& text) {
  std::wstring out = Cp1252ToWide(kCupHeader) + L"\r\n";
  for (const CDrvWaypoint& wp : set.waypoints) out += FormatWaypoint(wp) + L"\r\n";
  if (!set.routes.empty()) out += std::wstring(kTasksLine) + L"\r\n";
  for (const CDrvRoute& route : set.routes) {
    std::wstring line = CupQuoted(route.name);
    // Keeps a first field for a route without a name, because ReadCup takes field 0 as the name.
    if (line.empty()) line = L"\"\"";
    for (int index : route.points) {
      const bool known = index >= 0 && size_t(index) < set.waypoints.size() && !set.waypoints[size_t(index)].name.empty();
      line += L',' + (known ? CupQuoted(set.waypoints[size_t(index)].name) : std::wstring(kNoWaypoint));
    }
    out += line + L"\r\n";
  }
  text = WideToCp1252(out);
  return true;
}

CDrvTextCodec& GetDrvTextCodec() {
  static CDrvTextCodec codec;
  return codec;
}
