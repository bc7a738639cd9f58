/*
 * Manages an airspace item's points, its NOTAM fields and the values kept from its file, and
 * decides from its limits and codes where it is shown. The range test fills distances and the
 * terrain elevation into the item, and the limit conversions then read that elevation. The two
 * NOTAM filters only return their verdict; IsVisibleAtScale reads the stored flags
 * notamFilteredOut and notamHidden, which start at 1, so a NOTAM stays invisible until both are
 * cleared.
 */
#include "airspace/item/AirspaceItem.h"

#include <cmath>
#include <cstring>
#include <cwctype>
#include <new>

#include "airspace/binary/AirspaceStream.h"
#include "airspace/item/PointStore.h"
#include "core/text/CheckedInt.h"
#include "core/text/DayNumber.h"

using namespace airspace;

CAirspaceItem::CAirspaceItem() = default;

CAirspaceItem::~CAirspaceItem() {
  FreePoints();
  ItfSafeRelease(stream);
}

void CAirspaceItem::FreePoints() {
  // Points from a store lie inside its blocks, so the item may only drop its reference; delete[]
  // is for an array of its own.
  if (m_pointStore) m_pointStore->Release();
  else delete[] points;
  m_pointStore = nullptr;
  points = nullptr;
}

CPackedPoint* CAirspaceItem::AllocatePoints(int count, CPointStore* store) {
  FreePoints();
  if (store) {
    points = store->Allocate(count);
    if (points) {
      // The reference is taken only once the points exist, so after a failure there is no store to
      // release.
      store->AddRef();
      m_pointStore = store;
    }
  } else {
    points = new (std::nothrow) CPackedPoint[static_cast<size_t>(count)]();
  }
  return points;
}

const CAirspaceNotam& CAirspaceItem::Notam() const {
  // One constant empty record serves all items without NOTAM fields, so reading allocates nothing
  // and leaves the item unchanged.
  static const CAirspaceNotam noNotamFields;
  return m_notam ? *m_notam : noNotamFields;
}

CAirspaceNotam& CAirspaceItem::EditNotam() {
  if (!m_notam) m_notam.reset(new CAirspaceNotam());
  return *m_notam;
}

const wchar_t* CAirspaceItem::GetClassName() const { return L"CAirspaceItem"; }

bool CAirspaceItem::EnsureGeometry() {
  geometryReady.store(0, std::memory_order_relaxed);
  return points && pointCount > 0;
}

std::wstring CAirspaceItem::GetDisplayName() const {
  if (type == kTypeNotam) return GetNotamFir() + L" " + GetNotamNumber();
  return name.Get();
}

namespace {
// A limit no int holds keeps no source value (files refuse such limits).
int RoundToMetres(float value) {
  int metres = kNoValueInt;
  // Rounds to the nearest metre, halves away from zero: 152.4 gives 152 and 152.5 gives 153.
  return ToIntChecked(std::round(static_cast<double>(value)), metres) ? metres : kNoValueInt;
}
}  // namespace

CAirspaceSource CAirspaceItem::Source() const {
  if (m_source) return *m_source;
  CAirspaceSource own;
  own.type = type;
  own.airspaceClass = airspaceClass;
  own.lowerRef = lowerRef;
  own.upperRef = upperRef;
  own.lower = RoundToMetres(lower);
  own.upper = RoundToMetres(upper);
  own.frequency = frequency;
  own.stationName = stationName.Get();
  return own;
}

// Dropping the copy is enough, as Source() then builds its answer from the current fields.
void CAirspaceItem::SaveSourceValues() { m_source.reset(); }

void CAirspaceItem::KeepSource(const CAirspaceSource& source) {
  if (!m_source) m_source.reset(new CAirspaceSource(source));
}

void CAirspaceItem::ApplyDefaultClass() {
  // A class already set wins; types not listed below keep kClassNone.
  if (airspaceClass != kClassNone) return;
  if (type == kTypeControlZone) airspaceClass = kClassD;
  else if (type == kTypeTraining || type == kTypeTrafficInfo) airspaceClass = kClassE;
  else if (type == kTypeTerminal) airspaceClass = kClassC;
}

int CAirspaceItem::GetCategory() const {
  switch (type) {
    case kTypeControlZone: return 6;
    case kTypeRestricted: return 7;
    case kTypeProhibited: return 8;
    case kTypeDanger: return 9;
    case kTypeGliderSector: return 10;
    case kTypeAirway: return 11;
    case kTypeTmz: return 12;
    case kTypeMatz: return 13;
    case kTypeRmz: return 15;
    case kTypeNotam: return 16;
    default: break;
  }
  // Types 17 to 25 are their own category. Type 26 has none, so the next line moves 27 to 32 down
  // to 26 to 31, the last index of the 32 categories.
  if (type >= kTypeAdvisory && type <= kTypeFisArea) return type;
  if (type >= kTypeSportArea && type <= kTypeWarning) return type - 1;
  // Types without a category go by class: A to F (1 to 6) give 0 to 5, so a control area of class
  // C gets 2. Class G or no class ends at 14.
  if (airspaceClass >= 1 && airspaceClass <= 6) return airspaceClass - 1;
  return 14;
}

namespace {
int WholeMetresOrNone(double value) {
  int metres = kNoValueInt;
  // A negative height counts as unknown, for example an upper limit that lies below the terrain.
  return value >= 0.0 && ToIntChecked(value, metres) ? metres : kNoValueInt;
}
}  // namespace

int CAirspaceItem::GetLowerMsl() const {
  if (!IsDefined(lower)) return kNoValueInt;
  switch (lowerRef) {
    case kRefAgl:
      if (!IsDefined(terrainElevation)) return kNoValueInt;
      // A limit 300 m above ground over terrain at 450 m gives 750.
      return WholeMetresOrNone(terrainElevation + lower);
    case kRefMsl: return WholeMetresOrNone(lower);
    case kRefStd: {
      const double qnh = AirspaceSettings().GetQnhCorrection();
      if (!IsDefined(qnh)) return kNoValueInt;
      return WholeMetresOrNone(lower + qnh);
    }
    default: return kNoValueInt;
  }
}

int CAirspaceItem::GetUpperAgl() const {
  if (!IsDefined(upper)) return kNoValueInt;
  switch (upperRef) {
    case kRefAgl: return WholeMetresOrNone(upper);
    case kRefMsl:
      if (!IsDefined(terrainElevation)) return kNoValueInt;
      return WholeMetresOrNone(upper - terrainElevation);
    case kRefStd: {
      const double qnh = AirspaceSettings().GetQnhCorrection();
      if (!IsDefined(terrainElevation) || !IsDefined(qnh)) return kNoValueInt;
      // An upper limit of 3000 with a correction of 50 over terrain at 400 gives 2650.
      return WholeMetresOrNone((upper + qnh) - terrainElevation);
    }
    default: return kNoValueInt;
  }
}

void CAirspaceItem::EnsureTerrainElevation() {
  if (terrainElevationKnown) return;
  const double e = AirspaceTerrainElevation((box.west + box.east) / 2, (box.north + box.south) / 2);
  terrainElevation = static_cast<float>(e);
  // Set whatever the lookup returned, so an unknown elevation is not asked for again.
  terrainElevationKnown = 1;
}

bool CAirspaceItem::HasNotamSubject(const char* code) const {
  // code must point to at least two letters; the subject is letters 0 and 1 of the NOTAM code, the
  // condition letters 2 and 3.
  return code && Notam().code[0] == code[0] && Notam().code[1] == code[1];
}

bool CAirspaceItem::HasNotamCondition(const char* code) const {
  return code && Notam().code[2] == code[0] && Notam().code[3] == code[1];
}

bool CAirspaceItem::IsNotamActiveAt(double time, int days, double start, double end, double leadSeconds) {
  const bool hasStart = IsDefined(start);
  // Times are in days: a lead of 3600 seconds makes the NOTAM active 1/24 day early. An undefined
  // start or end sets no bound.
  if (hasStart && time < start - leadSeconds / 86400.0) return false;
  if (IsDefined(end) && time > end) return false;
  // Bit 11 means every day and is the default of a NOTAM's days.
  if (days & 2048) return true;
  int year, month, day, weekday;
  SplitDate(time, year, month, day, weekday);
  // Bit n stands for weekday n as SplitDate numbers it, so days of 3 covers weekdays 0 and 1.
  return (days >> weekday) & 1;
}

bool CAirspaceItem::IsAirspaceNotamSubject(char a, char b) {
  // strchr also finds the terminating zero, so without the first test an empty code would match a
  // set; as it is, it counts as an airspace subject.
  auto in = [](char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; };
  if (in(a, "CFGILN")) return false;
  if (a == 'M' && in(b, "ABCDGHKMNOPSTUXY")) return false;
  if (a == 'P' && in(b, "ADFHILMNOPRUX")) return false;
  if (a == 'S' && in(b, "BCLOPSUVY")) return false;
  return true;
}

namespace {
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size() || std::towupper(text[i]) != std::towupper(prefix[i])) return false;
  }
  return true;
}
}  // namespace

bool CAirspaceItem::IsNotamFilteredOut(const CAirspacePageSettings& page) const {
  const CAirspaceNotam& notam = Notam();
  if (!page.showTriggers && StartsWithNoCase(notam.text, L"TRIGGER NOTAM")) return true;
  if (!page.showFirs && notam.firWide) return true;
  if (!page.showAerodromes && notam.qualifierC == 1) return true;
  if (!page.showIrrelevant && !IsAirspaceNotamSubject(notam.code[0], notam.code[1])) return true;
  return false;
}

bool CAirspaceItem::IsNotamOutOfRange(const CAirspacePageSettings& page, double lon, double lat) {
  // Stored distances are reused while defined, so a new position counts only after they are reset
  // to -16384.
  if (!IsDefined(centreDistance)) centreDistance = GetCentreDistance(lon, lat);
  // Treats the area as a circle: 5000 m from the centre with a radius of 2000 m gives 3000. Inside
  // the circle the result is negative.
  if (!IsDefined(edgeDistance) && IsDefined(centreDistance) && IsDefined(equivalentRadius))
    edgeDistance = centreDistance - equivalentRadius;
  // Must come before GetLowerMsl and GetUpperAgl, which read the elevation but do not look it up.
  if ((page.byMax || page.byMin) && !terrainElevationKnown) EnsureTerrainElevation();
  // A large area is hidden only when its centre is also farther away than maxDist.
  if (page.maxSize > 0 && equivalentRadius > 0 && equivalentRadius > page.maxSize &&
      centreDistance > page.maxDist)
    return true;
  // An unknown edge distance is -16384 and so never exceeds the limit.
  if (page.distance > 0 && edgeDistance > page.distance) return true;
  const int lowMsl = GetLowerMsl();
  const int highAgl = GetUpperAgl();
  const bool lowKnown = lowMsl != kNoValueInt;
  const bool highKnown = highAgl != kNoValueInt;
  // With both filters on, one unknown limit keeps the NOTAM, even where the other filter alone
  // would hide it.
  if (page.byMax && page.byMin) return lowKnown && highKnown && (lowMsl > page.maxAlt || highAgl < page.minAlt);
  if (page.byMax) return lowKnown && lowMsl > page.maxAlt;
  if (page.byMin) return highKnown && highAgl < page.minAlt;
  return false;
}

bool CAirspaceItem::IsVisibleAtScale(const CAirspacePageSettings& page, double scale) const {
  if (type == kTypeNotam && (notamFilteredOut || notamHidden)) return false;
  if (page.hideOffAirspace && warningDisabled) return false;
  if (page.hideInactiveAirspace && inactive) return false;
  const double hideAbove = AirspaceSettings().GetHideAirspaceAbove();
  if (IsDefined(hideAbove) && IsDefined(lower)) {
    // Limits above ground are not compared with this height. A limit equal to it stays visible.
    if (lowerRef == kRefMsl && lower > hideAbove) return false;
    if (lowerRef == kRefStd) {
      const double qnh = AirspaceSettings().GetQnhCorrection();
      // With hideAbove at 3000, a limit of 2900 and a correction of 150 give 3050, which hides the
      // item.
      if (IsDefined(qnh) && lower + qnh > hideAbove) return false;
    }
  }
  const int category = GetCategory();
  return !(category >= 0 && category < CAirspacePageSettings::kCategories && scale > page.visibleUntil[category]);
}

void ReleaseLockedItem(CAirspaceItem* item, int lockType) {
  if (!item) return;
  // Unlock comes first, since Release may destroy the item together with its lock.
  item->Unlock(lockType);
  item->Release();
}
