/*
 * Keeps a filtered snapshot of waypoints and answers sorting, searching and row texts from it.
 * Fill must come first; until then the count is 0 and the other calls find nothing. Navigation
 * values live in the shared points themselves, so Sort and RowTexts first write them from the fix
 * and then use them. Each point obtained from the snapshot carries a reference, and a lock if one
 * was asked for, and both are given back before the next row.
 */
#include "dialogs/waypoint/WaypointRows.h"

#include <cwctype>
#include <cstdlib>

#include "config/settings/Settings.h"
#include "core/geo/DistanceFrom.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/objects/ItfBase.h"
#include "input/fix/GpsFix.h"
#include "polar/PolarFigures.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/point/WpItem.h"

namespace {

// The sort key of each column: name, symbol (style class), bearing, distance,
// arrival, required glide ratio, code.
constexpr int32_t kColumnKeys[kWaypointColumns] = {kSortName,    kSortType,    kSortBearingSector, kSortDistance,
                                                   kSortArrival, kSortGlideRatio, kSortCode};

// Tells which keys depend on the aircraft's position; names and codes sort the same wherever it
// flies. The style key is among them because its sort also uses the distance.
bool NeedsNavigation(int32_t key) {
  return key == kSortDistance || key == kSortType || key == kSortBearingSector || key == kSortArrival ||
         key == kSortGlideRatio;
}

CPolarFigures Polar() { return g_settings ? g_settings->polar.Figures() : CPolarFigures(); }

// Reads the point's stored navigation values, so the caller must hold its lock and have updated
// them. The row may be reused: its cells are cleared first, and bearing and distance stay empty
// without a unit converter.
void FormatRow(const CWpItem& wp, SWaypointRow& out) {
  for (std::wstring& cell : out.cells) cell.clear();
  out.cells[0] = wp.GetDisplayName();
  if (CUnitConverter* units = g_activeUnits) {
    units->FormatBearing(out.cells[2], wp.bearing, false, false, false);
    units->FormatDistanceAuto(out.cells[3], wp.distance, false);
  }
  wp.GetColumnText(out.cells[4], 4, 0);
  wp.GetColumnText(out.cells[5], 7, 0);
  out.cells[6] = GetWpByCode() ? wp.GetName() : wp.GetCode();
  out.style = wp.style;
  out.runwayDirection = wp.GetRunwayDirection();
  out.landable = wp.IsLandable();
  const CStrList* pictures = wp.GetPictures();
  out.hasPictures = pictures && pictures->GetSize() > 0;
  out.arrival = wp.arrivalAltitude;
  out.arrivalBestGlide = wp.arrivalAltitudeBestGlide;
}

}  // namespace

// Compares upper-cased characters one to one, so different lengths can never be equal.
bool WpNameEquals(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
  return true;
}

bool WpNameStartsWith(std::wstring_view name, std::wstring_view prefix) {
  // An empty prefix fits every name; FindPrefix therefore turns empty text away beforehand.
  return name.size() >= prefix.size() && WpNameEquals(name.substr(0, prefix.size()), prefix);
}

CWaypointRows::~CWaypointRows() { ItfSafeRelease(m_snapshot); }

// Refills an existing snapshot in place, so the object is created once and released in the
// destructor.
void CWaypointRows::Fill(CWpContainerBase* container, const CWpFilter* filter) {
  if (m_snapshot)
    m_snapshot->FillFiltered(container, filter);
  else
    m_snapshot = CWpEnumMid::InitFiltered(container, filter);
}

int32_t CWaypointRows::GetCount() const { return m_snapshot ? m_snapshot->GetCount() : 0; }

// Drops the sign and turns the 1-based column into an index: -4 becomes 3, the distance; 0 and 8
// give no key; 99 and -99 sort by distance.
int32_t CWaypointRows::SortKeyOf(int32_t sort) {
  if (sort == kSpecialSort || sort == -kSpecialSort) return kSortDistance;
  const int32_t column = std::abs(sort) - 1;
  return column >= 0 && column < kWaypointColumns ? kColumnKeys[column] : kSortNone;
}

void CWaypointRows::Sort(int32_t sort, double reference, const CGpsFix* fix) {
  if (!m_snapshot || sort == 0) return;
  const int32_t key = SortKeyOf(sort);
  // The special sort keeps the distances its owner stored (from another place than the fix).
  if (!fix || !NeedsNavigation(key) || std::abs(sort) == kSpecialSort) {
    m_snapshot->Sort(key, sort > 0, reference);
    return;
  }
  // Distance and style keys need only the distance from the fix, bearing keys
  // the bearing too; the glide values are computed for the rows when drawn.
  if (key == kSortDistance || key == kSortType) {
    const CDistanceFrom from(fix->longitude, fix->latitude);
    m_snapshot->Sort(key, sort > 0, reference, [&from](CWpItem& wp) { wp.distance = from.To(wp.longitude, wp.latitude); });
    return;
  }
  if (key == kSortBearingSector) {
    m_snapshot->Sort(key, sort > 0, reference, [fix](CWpItem& wp) {
      DistanceBearing(wp.distance, wp.bearing, fix->longitude, fix->latitude, wp.longitude, wp.latitude);
    });
    return;
  }
  // The polar figures are read once for the whole sort, so all rows are compared on the same
  // MacCready and polar.
  const CPolarFigures polar = Polar();
  m_snapshot->Sort(key, sort > 0, reference, [fix, &polar](CWpItem& wp) { wp.UpdateFromFix(*fix, polar); });
}

int32_t CWaypointRows::FindName(std::wstring_view name) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    // The shared lock covers just the reading of the name. A row whose point is not obtained is
    // passed over, so -1 does not prove that the name is absent.
    CWpItem* wp = m_snapshot->GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    const bool match = WpNameEquals(wp->GetDisplayName(), name);
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
    if (match) return i;
  }
  return -1;
}

int32_t CWaypointRows::FindPrefix(std::wstring_view text, int32_t start) const {
  const int32_t count = GetCount();
  if (text.empty() || count == 0) return -1;
  if (start < 0 || start >= count) start = 0;
  for (int32_t n = 0; n < count; ++n) {
    // The remainder makes the search wrap: with 5 rows and start 3 it visits 3, 4, 0, 1, 2.
    const int32_t i = (start + n) % count;
    CWpItem* wp = m_snapshot->GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    const std::wstring name = wp->GetDisplayName();
    const bool match = !name.empty() && WpNameStartsWith(name, text);
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
    if (match) return i;
  }
  return -1;
}

// The caller must release the point, and lock it before reading it.
CWpItem* CWaypointRows::ReferencePoint(int32_t row) const {
  return m_snapshot ? m_snapshot->GetItem(row, ITF_LOCK_NONE, 0) : nullptr;
}

bool CWaypointRows::RowTexts(int32_t row, const CGpsFix* fix, SWaypointRow& out) const {
  if (!m_snapshot) return false;
  // Exclusive because UpdateFromFix writes into a point others may be reading. The timeout of 0
  // keeps painting from waiting; the row fails instead.
  CWpItem* wp = m_snapshot->GetItem(row, ITF_LOCK_EXCLUSIVE, 0);
  if (!wp) return false;
  if (fix) wp->UpdateFromFix(*fix, Polar());
  FormatRow(*wp, out);
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  wp->Release();
  return true;
}
