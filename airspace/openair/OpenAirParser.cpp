/*
 * Builds airspace items from OpenAir text fed in line by line. A class line opens an item, the
 * lines after it fill its fields and append to one reused point buffer, and the item is closed by
 * the next class line, by a name line once points exist, by an outside call or by the destructor.
 * The centre and the airway width carry over from item to item; the direction and the pending
 * point start afresh. Points are counted for each airspace and for the file, and a line that would
 * pass a cap is taken back as a whole.
 */
#include "airspace/openair/OpenAirParser.h"

#include <algorithm>
#include <cmath>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/item/FileAirspaceItem.h"
#include "airspace/item/PointStore.h"
#include "airspace/openair/OpenAirFields.h"
#include "core/geo/ArcStepper.h"
#include "core/geo/Geodesy.h"
#include "core/text/CheckedInt.h"

using namespace airspace;

namespace {

constexpr double kStep = 0.03490658503988659;        // 2 degrees
constexpr double kCircleEnd = 6.318091892219472;     // 362 degrees: the ring closes on itself

bool OpenAirParserIsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring_view OpenAirParserTrim(std::wstring_view t) {
  while (!t.empty() && OpenAirParserIsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && OpenAirParserIsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// The text from the third character on, trimmed.
std::wstring_view Argument(std::wstring_view line) { return line.size() > 2 ? OpenAirParserTrim(line.substr(2)) : std::wstring_view(); }

}  // namespace

// A file of 1,000,000 bytes gets the floor of 2,000,000 points, one of 10,000,000 bytes gets
// 10,000,000. The upper bound also keeps the result within an int.
int COpenAirParser::FilePointLimit(uint64_t fileBytes) {
  return int(std::clamp<uint64_t>(fileBytes, kPointsPerFileFloor, kMaxPointsPerFile));
}

COpenAirParser::COpenAirParser(CAirspaceContainer* database, int fileIndex, bool loadAirspace, bool loadNotams,
                               int filePointLimit)
    : m_database(database),
      m_fileIndex(fileIndex),
      m_loadAirspace(loadAirspace),
      m_loadNotams(loadNotams),
      m_airwayHalfWidth(kNauticalMile / 2),
      m_store(new CPointStore()),
      m_filePointLimit(filePointLimit) {
  m_units.SetMetricUnits();
}

COpenAirParser::~COpenAirParser() {
  // Must come before the release: the last open item is still handed m_store for its points.
  FinishItem();
  m_store->Release();
}

void COpenAirParser::Error() { m_errorLines.push_back(m_lineNumber); }

void COpenAirParser::ParseLine(const std::wstring& text, int lineNumber) {
  m_lineNumber = lineNumber;
  // Noted before the line is parsed, so that RefuseCutLine can go back to this size.
  m_lineFirstPoint = m_points.count;
  m_pointRefused = false;
  const size_t star = text.find(L'*');
  // Everything from the star on is a remark. Without a star the count is npos and the whole line
  // is copied.
  m_raw.assign(text, 0, star);
  const std::wstring_view trimmed = OpenAirParserTrim(m_raw);
  if (trimmed.empty()) return;
  m_line.assign(trimmed);
  for (wchar_t& c : m_line) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  }
  // Until a class line has opened an item all other lines are passed over without an error. The
  // record parsers rely on this and use m_item unchecked.
  if (!m_item && m_line.compare(0, 2, L"AC") != 0) return;
  switch (m_line[0]) {
    case L'A': ParseARecord(); break;
    case L'D':
      ParseDRecord();
      RefuseCutLine();
      break;
    case L'S': ParseSRecord(); break;
    case L'V': ParseVRecord(); break;
    default: break;  // T and unknown records
  }
}

void COpenAirParser::StartItem(int type, int airspaceClass) {
  // Comes first because the old item still needs the points in m_points, which are reset below.
  FinishItem();
  ClearPending();
  m_direction = 1;
  m_item = new CFileAirspaceItem();
  m_item->fileIndex = m_fileIndex;
  m_item->type = type;
  m_item->airspaceClass = airspaceClass;
  m_points.count = 0;
}

void COpenAirParser::ParseARecord() {
  if (m_line.size() < 2) return Error();
  const std::wstring_view argument = Argument(m_line);
  // The argument in the file's own case.
  const std::wstring_view rawArgument = Argument(OpenAirParserTrim(m_raw));
  switch (m_line[1]) {
    case L'C': {
      int type = 0, airspaceClass = 0;
      ParseOpenAirClass(argument, type, airspaceClass);
      StartItem(type, airspaceClass);
      break;
    }
    // StartItem takes type and class by value, which matters because it releases the item they are
    // read from. Limits, frequency and station are not carried over to the new item.
    case L'N':
      // One class line may head several airspaces.
      if (m_points.count > 0) StartItem(m_item->type, m_item->airspaceClass);
      m_item->name = rawArgument;
      break;
    case L'L':
      // An unreadable number is no error here and the item keeps its limit; only a height out of
      // range is reported.
      if (!ParseOpenAirAltitude(m_units, m_item->lowerRef, m_item->lower, rawArgument)) Error();
      break;
    case L'H':
      if (!ParseOpenAirAltitude(m_units, m_item->upperRef, m_item->upper, rawArgument)) Error();
      break;
    case L'Y': ParseOpenAirType(argument, m_item->type); break;
    case L'F': {
      double mhz = 0.0;
      // An unreadable frequency counts as none and is not reported; only one too large for the int
      // is.
      if (!ParsePlainNumber(rawArgument, mhz)) mhz = 0.0;
      // Kept in thousandths, with the half for rounding: 123.45 is stored as 123450.
      if (mhz != 0.0 && !ToIntChecked(mhz * 1000 + 0.5, m_item->frequency)) Error();
      break;
    }
    case L'G': m_item->stationName = rawArgument; break;
    default: break;
  }
}

bool COpenAirParser::SetPending(std::wstring_view text) {
  double lon, lat;
  // A text that does not parse leaves an earlier pending point in place; callers that must not
  // keep it clear it themselves.
  if (!ParseCoordinatePair(OpenAirParserTrim(text), lon, lat)) return false;
  m_pendingLon = lon;
  m_pendingLat = lat;
  return true;
}

void COpenAirParser::AppendPoint(const CGeoPoint& point) {
  // The count goes back to 0 for each item while the capacity stays, so the array grows only when
  // an outline is longer than those before it.
  if (m_points.count >= m_points.capacity) m_points.Add(point);
  else m_points.elements[m_points.count++] = point;
}

void COpenAirParser::AddPoint(double lon, double lat) {
  // m_filePoints covers finished outlines only, so the points of the open one are added.
  const bool fileFull = m_filePoints + m_points.count >= m_filePointLimit;
  // Keeps the first such line; later ones do not overwrite it.
  if (fileFull && m_pointLimitLine == 0) m_pointLimitLine = m_lineNumber;
  if (fileFull || m_points.count >= kMaxPointsPerAirspace)
    m_pointRefused = true;
  else
    AppendPoint({lon, lat});
}

// A line whose points would pass a cap adds none of them: an outline is never
// cut in the middle of a circle or arc.
void COpenAirParser::RefuseCutLine() {
  if (!m_pointRefused) return;
  m_points.count = m_lineFirstPoint;
  Error();
}

void COpenAirParser::AddPendingPoint() {
  if (!HasPending()) return;
  AddPoint(m_pendingLon, m_pendingLat);
  ClearPending();
}

void COpenAirParser::AddArc(double radius, double start, double end) {
  // Without this an infinite end would be cut to a full turn below and drawn as a circle.
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  // Clockwise from 350 to 10 degrees gives -340, which becomes 20 further down; counterclockwise
  // from 10 to 350 gives the same.
  double sweep = m_direction ? end - start : start - end;
  // A sweep of a turn or more is cut to one turn; a
  // shorter one going the other way is its rest of the turn.
  if (std::fabs(sweep) >= geo::kTwoPi) sweep = geo::kTwoPi;
  else if (sweep < 0) sweep += geo::kTwoPi;
  const double sign = m_direction ? 1.0 : -1.0;
  CArcStepper arc(m_centreLon, m_centreLat, radius);
  arc.StartWalk(start, sign * kStep);
  // The extra step leaves room for the end point. A sweep of 5 degrees yields points at 0, 2 and
  // 4, then one pass at 6 that is placed at 5. A refused point ends the walk at once, since the
  // line will be undone anyway.
  for (double r = 0.0; r <= sweep + kStep && !m_pointRefused; r += kStep) {
    double lon, lat;
    // The last point lies at the arc's end, short of a whole step.
    if (r < sweep ? arc.NextPoint(lon, lat) : arc.PointAt(lon, lat, start + sign * sweep)) AddPoint(lon, lat);
  }
}

bool COpenAirParser::TwoPoints(std::wstring_view argument, double& lon1, double& lat1, double& lon2, double& lat2) {
  const size_t comma = argument.find(L',');
  std::wstring_view second = argument;
  // A comma means the line brings both points and replaces any pending one. Without a comma the
  // pending point is the first and the whole argument the second.
  if (!HasPending() || comma != std::wstring_view::npos) {
    if (comma == std::wstring_view::npos) {
      // The second point follows on the next line.
      if (!SetPending(argument)) Error();
      return false;
    }
    if (!SetPending(argument.substr(0, comma))) {
      Error();
      return false;
    }
    second = argument.substr(comma + 1);
  }
  lon1 = m_pendingLon;
  lat1 = m_pendingLat;
  if (!ParseCoordinatePair(OpenAirParserTrim(second), lon2, lat2)) {
    // The first point goes too, or a later one-point line would be joined to a stale start.
    ClearPending();
    Error();
    return false;
  }
  return true;
}

void COpenAirParser::ParseDRecord() {
  if (m_line.size() < 2) return Error();
  const std::wstring_view argument = Argument(m_line);
  switch (m_line[1]) {
    case L'P':
      if (SetPending(argument)) AddPendingPoint();
      else Error();
      break;
    case L'C': {
      double nm;
      if (!m_hasCentre || !ParsePlainNumber(argument, nm)) return Error();
      CArcStepper circle(m_centreLon, m_centreLat, nm * kNauticalMile);
      circle.StartWalk(0.0, kStep);
      // The angle is a running sum, so going a step past 360 degrees keeps rounding from leaving
      // the ring open.
      for (double b = 0.0; b <= kCircleEnd && !m_pointRefused; b += kStep) {
        double lon, lat;
        if (circle.NextPoint(lon, lat)) AddPoint(lon, lat);
      }
      break;
    }
    case L'A': {
      double nm, start, end;
      const size_t c1 = argument.find(L',');
      const size_t c2 = c1 == std::wstring_view::npos ? c1 : argument.find(L',', c1 + 1);
      if (!m_hasCentre || c2 == std::wstring_view::npos) return Error();
      // The third comma is optional: what follows it is ignored, and without it the end angle
      // takes the rest of the text.
      const size_t c3 = argument.find(L',', c2 + 1);
      if (!ParsePlainNumber(argument.substr(0, c1), nm) || !ParsePlainNumber(argument.substr(c1 + 1, c2 - c1 - 1), start) ||
          !ParsePlainNumber(argument.substr(c2 + 1, c3 == std::wstring_view::npos ? c3 : c3 - c2 - 1), end))
        return Error();
      AddArc(nm * kNauticalMile, start * geo::kDegToRad, end * geo::kDegToRad);
      break;
    }
    case L'B': {
      double lon1, lat1, lon2, lat2;
      if (!TwoPoints(argument, lon1, lat1, lon2, lat2)) break;
      if (!m_hasCentre) {
        // Otherwise the first point would wait on and pair with some later line.
        ClearPending();
        return Error();
      }
      double radius, start, unused, end;
      // The first point sets the radius. The second gives only its bearing, so the arc ends in
      // that direction at the first point's distance, even if the second point lies nearer or
      // farther.
      DistanceBearing(radius, start, m_centreLon, m_centreLat, lon1, lat1);
      DistanceBearing(unused, end, m_centreLon, m_centreLat, lon2, lat2);
      AddArc(radius, start, end);
      ClearPending();
      break;
    }
    case L'Y': {
      m_item->type = kTypeAirway;
      double lon1, lat1, lon2, lat2;
      if (!TwoPoints(argument, lon1, lat1, lon2, lat2)) break;
      double distance, bearing;
      DistanceBearing(distance, bearing, lon1, lat1, lon2, lat2);
      const double h = m_airwayHalfWidth;
      // Right and left of the start, then left and right of the end: this order runs round the
      // strip without crossing it. FinishItem closes the outline.
      const struct {
        double lon, lat, turn;
      } corners[4] = {{lon1, lat1, geo::kPi / 2}, {lon1, lat1, 3 * geo::kPi / 2}, {lon2, lat2, 3 * geo::kPi / 2},
                      {lon2, lat2, geo::kPi / 2}};
      for (const auto& c : corners) {
        double lon, lat;
        if (Destination(lon, lat, c.lon, c.lat, h, bearing + c.turn)) AddPoint(lon, lat);
      }
      // A following one-point line continues the airway from here.
      m_centreLon = m_pendingLon = lon2;
      m_centreLat = m_pendingLat = lat2;
      m_hasCentre = true;
      break;
    }
    default: break;
  }
}

void COpenAirParser::ParseSRecord() {
  // Colours and pens of the file have no effect.
  if (m_line.size() < 2) Error();
}

void COpenAirParser::ParseVRecord() {
  const size_t equals = m_line.find(L'=');
  if (equals == std::wstring::npos) return;
  // The text between "V" and "=" is searched for one letter, so blanks around it do no harm. X is
  // tested first, then D, then W.
  const std::wstring_view key = std::wstring_view(m_line).substr(1, equals - 1);
  const std::wstring_view value = OpenAirParserTrim(std::wstring_view(m_line).substr(equals + 1));
  if (key.find(L'X') != std::wstring_view::npos) {
    double lon, lat;
    if (!ParseCoordinatePair(value, lon, lat)) return Error();
    m_centreLon = lon;
    m_centreLat = lat;
    m_hasCentre = true;
    ClearPending();
  } else if (key.find(L'D') != std::wstring_view::npos) {
    // Any value without a minus sign means clockwise.
    m_direction = value.find(L'-') == std::wstring_view::npos ? 1 : 0;
  } else if (key.find(L'W') != std::wstring_view::npos) {
    double width;
    // Kept as half the width in metres: a width of 5 gives 4630.
    if (ParsePlainNumber(value, width)) m_airwayHalfWidth = width * kNauticalMile / 2;
    else Error();
  }
}

void COpenAirParser::FinishItem() {
  if (!m_item) return;
  // An item that never got a point is dropped without reaching the database.
  if (m_points.count > 0) {
    // Every outline is closed: the first point again unless the last one is it.
    const CGeoPoint first = m_points.elements[0];
    // Both ends are copies, so they stay valid when appending makes the array grow.
    const CGeoPoint last = m_points.elements[m_points.count - 1];
    // The closing point is the outline's own: it may pass the caps by one.
    if (m_points.count > 1 && (first.x != last.x || first.y != last.y)) AppendPoint(first);
    // Counted before the load flags are looked at, so airspaces that are not loaded use up the
    // file's limit too.
    m_filePoints += m_points.count;
    m_item->SetPoints(m_points.elements, m_points.count, m_store);
    m_item->ApplyDefaultClass();
    const bool notam = m_item->type == kTypeNotam;
    if (notam ? m_loadNotams : m_loadAirspace) m_database->AddItem(m_item);
  }
  m_item->Unlock(ITF_LOCK_EXCLUSIVE);
  // Ends the parser's own reference, whether or not the item was added.
  m_item->Release();
  m_item = nullptr;
}
