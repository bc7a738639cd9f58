#pragma once
// A waypoint as readers, dialogs and routes create it: the record plus what
// the point looks like from the own position (distance, bearing, headwind,
// height needed and arrival altitudes), recomputed from each fix, and the
// texts of the waypoint list's columns. Heap instances come from the pool.
#include <cstdint>
#include <string>

#include "core/memory/PoolObject.h"
#include "waypoints/point/WpBase.h"

class CGpsFix;
class CTaskRunPoint;
class CUnitConverter;
struct CPolarFigures;

class CWpItem : public CWpBase, public CPoolObject<CWpItem> {
 public:
  CWpItem();
  void Clear() override;
  // Kind 1 with this waypoint as the source.
  void FillTarget(CTargetDataBase* target) override;
  // The record of the source with unset navigation values.
  void CopyFrom(const CWpBase& source);
  // A waypoint for a task point no stored waypoint matches: its name and
  // code, a plain waypoint at the zone's centre with the point's elevation.
  void SetFromTaskPoint(const CTaskRunPoint& point);

  // Navigation values from the fix, with the live settings' polar.
  void UpdateFromFix(const CGpsFix& fix);
  // The same with a polar figure set the caller took once for many points.
  void UpdateFromFix(const CGpsFix& fix, const CPolarFigures& polar);

  // The text of a waypoint list column; other columns leave the text alone.
  // Columns 1, 2, 10 and 11 are cut to maxLength characters when it is above 0.
  void GetColumnText(std::wstring& out, int32_t column, int32_t maxLength) const;

  // Navigation values; -16384 when unknown.
  double distance = kUnset;
  double bearing = kUnset;
  double headwind = kUnset;
  double requiredHeight = kUnset;
  double arrivalAltitude = kUnset;
  double arrivalAltitudeBestGlide = kUnset;

 private:
  void ClearNavigation();
  void FormatNumberColumn(std::wstring& out, int32_t column, CUnitConverter& units) const;
  void FormatMcToArrive(std::wstring& out, CUnitConverter& units) const;
};

// The target code of a position for column 8, given by the target-code
// module at start-up; the column stays empty until then.
using WpTargetCodeFormatter = void (*)(std::wstring& out, double longitude, double latitude);
void SetWpTargetCodeFormatter(WpTargetCodeFormatter formatter);
