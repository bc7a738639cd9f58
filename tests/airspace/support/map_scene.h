#pragma once
// The sample flight's country on the moving map: its task (COR 14, YERONG
// CREEK, JERILDAD, back to COR 14), a restricted area beside the first leg,
// and fixes along the flight: take-off, a thermal, the leg by the airspace,
// the finish. For the frame pictures and the frame benchmark.
#include <cmath>
#include <numbers>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/AirspaceTypes.h"
#include "core/geo/Geodesy.h"
#include "input/fix/GpsFix.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace mvscene {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kNoon = 46000.1;  // 02:24 UTC, midday in the south-east of Australia

struct Place {
  const wchar_t* name;
  double lon, lat;  // radians
};
inline const Place kCorowa{L"COR 14", (146 + 20.784 / 60) * kDeg, -(35 + 58.983 / 60) * kDeg};
inline const Place kYerong{L"YERONG CREEK", (147 + 3.3 / 60) * kDeg, -(35 + 23.3 / 60) * kDeg};
inline const Place kJerildad{L"JERILDAD", (145 + 43.35 / 60) * kDeg, -(35 + 22.4 / 60) * kDeg};

inline void BuildTask(CActiveTask& task) {
  task.Clear();
  for (const Place* p : {&kCorowa, &kYerong, &kJerildad, &kCorowa}) {
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    point->name = p->name;
    point->longitude = p->lon;
    point->latitude = p->lat;
    point->zone.defaultZone = 0;
    point->zone.style = 1;
    point->zone.r1 = 3000;
    point->zone.a1 = std::numbers::pi;
    task.AddPoint(point);
    point->Release();
  }
  task.UpdateStatistics();
  task.currentPoint = 1;
}

// A point the fraction of the way from a to b, moved sideways metres to the left of the course.
inline void Along(const Place& a, const Place& b, double fraction, double left, double& lon, double& lat) {
  const double lonM = a.lon + (b.lon - a.lon) * fraction;
  const double latM = a.lat + (b.lat - a.lat) * fraction;
  const double course = std::atan2((b.lon - a.lon) * std::cos(latM), b.lat - a.lat);
  Destination(lon, lat, lonM, latM, std::fabs(left), course + (left >= 0 ? -1 : 1) * std::numbers::pi / 2);
}

inline CGpsFix Fix(double lon, double lat, double time, double track, double altitude, bool circling) {
  CGpsFix fix;
  fix.quality = 4;
  fix.time = time;
  fix.longitude = lon;
  fix.latitude = lat;
  fix.gpsAltitude = fix.navigationAltitude = altitude;
  fix.track = track;
  fix.groundSpeed = 28;
  fix.flags = fix::kFlying | (circling ? fix::kCirclingLeft : 0);
  return fix;
}

// The course from a to b (radians from north).
inline double Course(const Place& a, const Place& b) {
  return std::atan2((b.lon - a.lon) * std::cos(a.lat), b.lat - a.lat);
}

// A restricted square (1000 m to 2000 m) of side metres centred on the position.
inline CAirspaceItem* AddRestricted(CAirspaceContainer& db, double lon, double lat, double side) {
  auto* item = new CAirspaceItem();
  const double dy = side / airspace::kEarthRadius, dx = dy / std::cos(lat);
  const CGeoPoint ring[] = {{lon - dx / 2, lat - dy / 2}, {lon + dx / 2, lat - dy / 2},
                            {lon + dx / 2, lat + dy / 2}, {lon - dx / 2, lat + dy / 2}};
  item->SetPoints(ring, 4);
  item->name = L"R 1";
  item->type = airspace::kTypeRestricted;
  item->lowerRef = item->upperRef = airspace::kRefMsl;
  item->lower = 1000.0f;
  item->upper = 2000.0f;
  item->inactive = 0;
  item->notamFilteredOut = item->notamHidden = 0;
  db.AddItem(item);
  item->Unlock(ITF_LOCK_EXCLUSIVE);
  item->Release();
  return item;
}

}  // namespace mvscene
