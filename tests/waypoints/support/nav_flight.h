#pragma once
// Flights for navigator tests: a host that keeps the notices and its own
// trace of the fixes it was given, paths sampled at a fixed spacing from a
// list of turn positions, and a pilot who presses the task button.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "input/fix/GpsFix.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskNavHost.h"

namespace wptest {

class CNavTestHost : public ITaskNavHost {
 public:
  CNavTestHost() { SetTaskNavHost(this); }
  ~CNavTestHost() override { SetTaskNavHost(nullptr); }

  bool HasNotifyQueue() override { return queue; }
  void Notify(const STaskNotice& notice) override { notices.push_back(notice); }
  bool HasLogger() override { return logger; }
  void MarkEvent() override { ++events; }
  double GetPilotEventTime() override { return pilotEvent; }
  bool IsBeforeFlight() override { return beforeFlight; }
  int32_t GetTraceCount() override { return static_cast<int32_t>(trace.size()); }
  bool GetTracePoint(int32_t i, STaskTracePoint& p) override {
    if (i < 0 || i >= GetTraceCount()) return false;
    p = trace[i];
    return true;
  }
  int32_t FindTraceByTime(double t) override {
    if (trace.empty()) return -1;
    int32_t found = 0;
    for (int32_t i = 0; i < GetTraceCount(); ++i)
      if (trace[i].time <= t) found = i;
    return found;
  }
  void AddTrace(const CGpsFix& fix) {
    STaskTracePoint p;
    p.time = fix.time;
    p.longitude = fix.longitude;
    p.latitude = fix.latitude;
    p.altitude = fix.GetDisplayAltitude();
    p.energyAltitude = fix.reserveEnergyAltitude;
    p.flying = (fix.flags & fix::kFlying) != 0;
    trace.push_back(p);
  }
  int Count(const std::wstring& titleStart) const {
    int n = 0;
    for (const STaskNotice& notice : notices) n += notice.title.rfind(titleStart, 0) == 0;
    return n;
  }

  bool queue = true;
  bool logger = false;
  bool beforeFlight = false;
  double pilotEvent = -16384.0;
  int events = 0;
  std::vector<STaskNotice> notices;
  std::vector<STaskTracePoint> trace;
};

struct LatLon {
  double lat;
  double lon;
};

inline double Rad(double deg) { return deg * geo::kDegToRad; }

inline LatLon Move(LatLon from, double metres, double bearingDeg) {
  double lon = 0, lat = 0;
  Destination(lon, lat, Rad(from.lon), Rad(from.lat), metres, Rad(bearingDeg));
  return {lat / geo::kDegToRad, lon / geo::kDegToRad};
}

inline void DistBearing(LatLon a, double lon, double lat, double& d, double& b) {
  DistanceBearing(d, b, Rad(a.lon), Rad(a.lat), lon, lat);
}

// Fixes every `spacing` metres along the turn positions, `seconds` apart,
// flying, at a fixed altitude; the spacing carries over the corners.
inline std::vector<CGpsFix> SamplePath(const std::vector<LatLon>& turns, double spacing, double seconds,
                                       double startTime, double altitude = 1500.0) {
  std::vector<CGpsFix> fixes;
  double carry = 0, time = startTime;
  for (size_t k = 1; k < turns.size(); ++k) {
    double length = 0, bearing = 0;
    DistanceBearing(length, bearing, Rad(turns[k - 1].lon), Rad(turns[k - 1].lat), Rad(turns[k].lon),
                    Rad(turns[k].lat));
    for (double s = carry; s < length; s += spacing) {
      CGpsFix fix;
      fix.quality = fix::k3D;
      fix.flags = fix::kFlying;
      fix.time = time;
      Destination(fix.longitude, fix.latitude, Rad(turns[k - 1].lon), Rad(turns[k - 1].lat), s, bearing);
      fix.navigationAltitude = fix.gpsAltitude = altitude;
      fix.reserveEnergyAltitude = altitude;
      fix.groundSpeed = spacing / seconds;
      fix.track = bearing;
      fixes.push_back(fix);
      time += seconds / 86400.0;
      carry = s + spacing - length;
    }
  }
  return fixes;
}

// Presses the task button as the map screen does (under the navigator lock).
inline void PressTaskButton(CActiveTask& task) {
  auto navigator = task.LockNavigator();
  task.currentPoint = task.pendingPoint - 1;
  task.AdvancePoint();
}

// Steps every fix, the host's trace first; after each, `pilot` may press the button.
inline void Fly(CActiveTask& task, CNavTestHost& host, const std::vector<CGpsFix>& fixes,
                const std::function<void(CActiveTask&, const CGpsFix&, size_t)>& pilot = {}) {
  for (size_t i = 0; i < fixes.size(); ++i) {
    host.AddTrace(fixes[i]);
    task.OnFix(fixes[i], false);
    if (pilot) pilot(task, fixes[i], i);
  }
}

}  // namespace wptest
