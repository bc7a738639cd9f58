#pragma once
// One airspace or NOTAM area: type, class, vertical limits with their
// references, radio, warning state, NOTAM validity and code, and the outline
// with its bounding box. Items are reference counted and carry their own
// reader/writer lock; callers hold it (shared to read, exclusive to write)
// while calling the members. Coordinates are radians {x longitude, y latitude},
// distances metres, times day numbers, -16384 "no value".
//
// Outlines are always treated as closed. Longitudes of an outline are kept
// continuous (an outline across the date line runs past +-pi), and an outline
// that goes once around a pole is marked so that the tests close it over
// that pole.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "airspace/item/AirspaceEnvironment.h"
#include "airspace/item/AirspaceNotam.h"
#include "airspace/item/AirspaceSource.h"
#include "airspace/item/AirspaceTypes.h"
#include "airspace/item/GeoPointArray.h"
#include "core/geo/PointArray.h"
#include "core/memory/PoolObject.h"
#include "core/objects/ItfBase.h"
#include "core/text/PackedString.h"

class CAirspaceStream;
class CCanvas;
class CMapPage;
class CPointStore;
class CProjection;
struct CMapLabel;
namespace plat {
struct POINT;
}

// {west, north, east, south}; west and east may lie beyond +-pi for an outline
// across the date line.
struct CGeoBox {
  double west = 0.0;
  double north = 0.0;
  double east = 0.0;
  double south = 0.0;
};

// An outline point as stored: offsets from the item's point origin.
struct CPackedPoint {
  float dx;
  float dy;
};

// One span of a straight segment inside an area, for the side profile.
struct CProfileSpan {
  int32_t category;
  float upper;
  float lower;
  float from;
  float to;
};

class CAirspaceItem : public CItfBase, public CPoolObject<CAirspaceItem> {
 public:
  CAirspaceItem();
  ~CAirspaceItem() override;
  const wchar_t* GetClassName() const override;

  // Items from files load their points here; a plain item only clears
  // geometryReady, so the next SetPoints replaces its outline. true when the
  // outline can be used.
  virtual bool EnsureGeometry();

  // --- item (limits, category, NOTAM validity and filters) ---------------
  std::wstring GetDisplayName() const;
  // The values as the file gave them: the copy kept at the first change, else
  // the item's own (limits rounded to whole metres).
  CAirspaceSource Source() const;
  // Takes the current values as the file's (a copy kept before is dropped).
  void SaveSourceValues();
  // Keeps the given values as the file's before the first change; a copy
  // kept already stays. Every change of a matched value (type, class, limits,
  // frequency, station) comes after it, or the ".user" file loses the item.
  void KeepSource(const CAirspaceSource& source);
  void KeepSource() { KeepSource(Source()); }
  void ApplyDefaultClass();
  int GetCategory() const;
  // Whole metres above sea level / above the terrain at the centre, or -16384.
  int GetLowerMsl() const;
  int GetUpperAgl() const;
  bool HasNotamSubject(const char* code) const;
  bool HasNotamCondition(const char* code) const;
  bool IsNotamFilteredOut(const CAirspacePageSettings& page) const;
  bool IsNotamOutOfRange(const CAirspacePageSettings& page, double lon, double lat);
  bool IsVisibleAtScale(const CAirspacePageSettings& page, double scale) const;
  // Looks up the terrain at the centre of the box once.
  void EnsureTerrainElevation();
  static bool IsNotamActiveAt(double time, int days, double start, double end, double leadSeconds);
  static bool IsAirspaceNotamSubject(char letter1, char letter2);

  // --- geometry --------------------------------------------------------------
  // Copies the points when no geometry is ready; computes box and equivalent
  // radius. With a store the copy lives there (the item holds a reference).
  void SetPoints(const CGeoPoint* source, int count, CPointStore* store = nullptr);
  double GetCentreDistance(double lon, double lat) const;
  // Bit 0 inside, bit 1 the track vector crosses the boundary; 0 without points
  // (outputs untouched). distance is negative inside.
  int GetHorizontalRelation(double lon, double lat, double trackDx, double trackDy, double& distance,
                            CGeoPoint& nearest);
  // Only the inside test of GetHorizontalRelation, for lookups that need no distance.
  bool Contains(double lon, double lat);
  int GetProfileSpans(double lon1, double lat1, double lon2, double lat2, CProfileSpan* spans,
                      int capacity);
  double GetVerticalDistance(const CAirspaceFixHeights& fix, std::wstring* text);
  int GetVerticalRelation(const CAirspaceFixHeights& fix, const CAirspaceFixHeights* other,
                          double& distance);
  // The longitude moved by whole turns into this outline's range.
  double AlignLongitude(double lon) const;
  struct COutlineShape {
    CGeoBox box;
    double equivalentRadius = 0.0;
    int8_t poleWrap = 0;
    double lonOrigin = 0.0;
  };
  // Makes the longitudes continuous (changing the points given) and measures
  // the outline: its box, equivalent radius and whether it goes round a pole.
  static COutlineShape MeasureOutline(std::vector<CGeoPoint>& outline);

  // --- drawing (the caller holds the lock and has decided visibility) -----
  // The outline in the style of its display category on the page, or in the
  // warning highlight; the label drawn, or put into labels when given.
  // screenPoints is the caller's, only ever grown.
  void Draw(CCanvas& canvas, const CProjection& projection, const CMapPage* page,
            CPointArray& screenPoints, bool withLabel, std::vector<CMapLabel>* labels, bool highlight,
            const int32_t* fillOverride);

  // --- NOTAM texts -------------------------------------------------------------
  std::wstring GetNotamDescription() const;
  std::wstring GetNotamLocation() const;
  std::wstring GetNotamFir() const;
  std::wstring GetNotamNumber() const;
  std::wstring GetNotamHeader() const;
  std::wstring GetNotamValidity() const;
  std::wstring GetNotamEndText() const;
  uint32_t GetNotamCodeWord() const;
  // The NOTAM fields; an item without them reads the defaults. EditNotam
  // makes them (under the item's exclusive lock, as every write).
  const CAirspaceNotam& Notam() const;
  CAirspaceNotam& EditNotam();

  // --- fields ------------------------------------------------------------------
  // Ordered so that an item read from a file fits a 256-byte pool block:
  // distances the warnings and lists compare are floats (a metre is far within
  // their precision); positions and the box stay doubles.
  uint8_t enumMarks = 0;
  uint8_t horizontalFlags = 0;
  uint8_t verticalFlags = 0;
  uint8_t changed = 0;
  // Set with the geometry: +1 / -1 when the outline goes once around the north
  // / south pole, else 0.
  int8_t poleWrap = 0;
  // Outline points, as offsets from pointOrigin (metre-fine, half the memory of doubles).
  CPackedPoint* points = nullptr;
  CGeoPoint pointOrigin{};
  CGeoPoint Point(int i) const { return {pointOrigin.x + points[i].dx, pointOrigin.y + points[i].dy}; }
  std::atomic<int> geometryReady{0};
  int fileIndex = -1;
  CAirspaceStream* stream = nullptr;
  CGeoPoint nearestPoint{};
  float edgeDistance = airspace::kNoValue;
  float centreDistance = airspace::kNoValue;
  float verticalDistance = airspace::kNoValue;
  float boundaryBearing = airspace::kNoValue;
  float equivalentRadius = airspace::kNoValue;
  int pointCount = 0;
  CPackedString name;
  CPackedString stationName;
  CGeoBox box;
  int type = 0;
  int airspaceClass = 0;
  int lowerRef = 0;
  int upperRef = 0;
  float lower = -16384.0f;
  float upper = -16384.0f;
  // 0 none; a moment (WarningClock) until which warnings are paused, or
  // kPausedForever; -t: in warning state since the moment t.
  int64_t warningPause = 0;
  float terrainElevation = -16384.0f;
  int32_t frequency = airspace::kNoValueInt;
  uint32_t lastEvaluation = 0;
  int32_t evaluationInterval = 60000;
  uint8_t terrainElevationKnown = 0;
  uint8_t acknowledged = 0;
  uint8_t silenced = 0;
  uint8_t insideNoticeGiven = 0;
  uint8_t warningDisabled = 1;
  uint8_t inactive = 1;
  uint8_t notamFilteredOut = 1;
  uint8_t notamHidden = 1;
  // The longitude from which the range of one turn of an outline round a pole starts.
  double lonOrigin = 0.0;

 protected:
  // Room for count points owned by the item (replacing earlier ones), zeroed; null on failure.
  virtual CPackedPoint* AllocatePoints(int count, CPointStore* store);
  // Measures the outline, marks a ring around a pole and stores the points
  // (points stays null when there is no memory for them).
  COutlineShape StoreOutline(std::vector<CGeoPoint>& outline, CPointStore* store);

 private:
  void FreePoints();
  std::unique_ptr<CAirspaceNotam> m_notam;
  std::unique_ptr<CAirspaceSource> m_source;
  // Null when the item owns its points.
  CPointStore* m_pointStore = nullptr;
};

// Releases the item's reference and lock as handed out by a container.
void ReleaseLockedItem(CAirspaceItem* item, int lockType);
