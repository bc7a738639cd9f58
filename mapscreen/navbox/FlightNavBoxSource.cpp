// The navbox source of the program: the live flight computer, task navigator,
// traffic and instruments, and the optimiser through the flight services.
#include <atomic>
#include <cmath>

#include "app/ui/shell/PowerStatus.h"
#include "config/settings/Settings.h"
#include "flight/assist/AcroBox.h"
#include "flight/computer/FlightServices.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/WeatherContainer.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"
#include "input/instrument/InstrumentValues.h"
#include "input/reader/ReplayProgress.h"
#include "mapscreen/navbox/NavBoxSource.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/select/NearestLandable.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

// Equal to the marker the source interface uses for no value. Set compares it exactly, so a marker
// must be passed on as it is and never scaled or converted first.
constexpr double kUnset = -16384.0;
constexpr double kSecondsPerDay = 86400.0;

bool Set(double v) { return v != kUnset; }

// Holds no flight data of its own: a getter asks the live object anew at each call, so values from
// two calls may belong to different moments. The fix arguments go unused, since the task values
// come from the navigator's last step and are not recomputed for the fix passed in.
class CFlightNavBoxSource : public INavBoxSource {
 public:
  // The navigator's outputs of its last step, a copy taken under its lock.
  NavTaskState Task(const CGpsFix&) override {
    // One copy fills all the fields, so they belong to the same step. Reading them through
    // separate GetOutputs calls could mix two steps.
    const STaskOutputs o = GetActiveTask().GetOutputs();
    NavTaskState s;
    s.pointCount = o.pointCount;
    s.started = o.started;
    s.currentPoint = o.currentPoint;
    s.remainingDistance = o.distanceToGo;
    s.arrivalHeight = o.arrivalMargin;
    s.requiredAltitude = o.heightToFinish;
    s.requiredGlideRatio = o.requiredGlideRatio;
    s.timeToGo = o.timeEnRoute;
    s.firstGate = o.firstGateTime;
    s.nextGate = o.nextGateTime;
    s.windowOpens = o.openGateTime;
    s.startLatitude = o.startLatitude;
    s.startLongitude = o.startLongitude;
    return s;
  }
  double TaskRemainingMinTime(const CGpsFix&) override { return GetActiveTask().GetOutputs().timeLeft; }
  double TaskTimeDelta(const CGpsFix&) override { return GetActiveTask().GetOutputs().timeMargin; }
  double TaskRequiredSpeed(const CGpsFix&) override { return GetActiveTask().GetOutputs().requiredSpeed; }
  double TaskSpeed(const CGpsFix&) override { return GetActiveTask().GetOutputs().taskSpeed; }
  double RecentTaskSpeed(const CGpsFix&) override { return GetActiveTask().GetOutputs().recentSpeed; }

  double AverageVario() override { return GetFlightTrace().GetAverageVario(); }
  double GlideRatio(bool lastSeconds) override { return GetFlightTrace().GetGlideRatio(lastSeconds); }
  // Path length from the window's first good point to the newest one, divided by the time really
  // between the two, not by the seconds asked for. Points 58 s apart along 1450 m give 25 m/s even
  // when 60 s were asked.
  double TraceSpeed(int32_t seconds) override {
    const CFlightTrace& trace = GetFlightTrace();
    TracePoint last;
    if (!trace.GetLastPoint(last)) return kUnset;
    const int32_t newest = trace.GetCount() - 1;
    // Trace times are days, so the window is converted: 30 s is about 0.000347.
    const int32_t from = trace.FindGoodByTime(last.time - seconds / kSecondsPerDay);
    TracePoint first;
    // An index equal to newest would leave a single point, with neither distance nor time to
    // average.
    if (from < 0 || from >= newest || !trace.GetPoint(from, first)) return kUnset;
    const double elapsed = (last.time - first.time) * kSecondsPerDay;
    const double distance = trace.GetPathDistance(from, newest);
    // The distance is tested before the division because a divided marker no longer looks like
    // one: -16384 over 64 s would pass as -256 m/s.
    return elapsed > 0 && Set(distance) ? distance / elapsed : kUnset;
  }
  bool TraceAltitudeAt(double time, double& altitude, double& pointTime) override {
    const CFlightTrace& trace = GetFlightTrace();
    const int32_t index = trace.FindByTime(time);
    TracePoint point;
    // On false neither output has been written, so the caller must not use them.
    if (index < 0 || !trace.GetPoint(index, point)) return false;
    altitude = trace.GetAltitude(index);
    pointTime = point.time;
    return true;
  }
  int32_t ThermalCount() override { return GetThermalList().GetCount(); }
  bool Thermal(int32_t index, NavThermal& out) override {
    ThermalRecord r;
    if (!GetThermalList().GetAt(index, r)) return false;
    // Filled by position, so the order has to follow NavThermal's members: the start altitude
    // becomes the bottom and the end altitude the top.
    out = {r.latitude, r.longitude, r.startAltitude, r.endAltitude, r.climb};
    return true;
  }

  double SoaringStart() override { return GetFltStat().Snapshot().soaringStart; }
  double SoaringStartAltitude() override { return GetFltStat().Snapshot().soaringStartAltitude; }
  double TakeOffTime() override { return GetFltStat().Snapshot().takeOffTime; }
  bool TakeOffPosition(double& latitude, double& longitude) override {
    const SFltStatValues v = GetFltStat().Snapshot();
    // The ground position counts only once there is a take-off time too. All three values come
    // from one snapshot, so they match each other.
    if (!Set(v.takeOffTime) || !Set(v.groundLatitude) || !Set(v.groundLongitude)) return false;
    latitude = v.groundLatitude;
    longitude = v.groundLongitude;
    return true;
  }
  double EngineTime() override { return GetFltStat().Snapshot().engineTime; }

  // Returns a reference, so the polar used without settings has to be a member that outlives the
  // call; a temporary would dangle.
  const CGliderPolar& Polar() override { return g_settings ? g_settings->polar : m_noPolar; }

  double OptimizedDistance(int32_t legs) override {
    double metres = 0, first = 0, last = 0;
    // Without a route the answer is 0 and not the marker, as the interface lays down. first and
    // last are only there to satisfy the call.
    return GetFlightServices().GetOptimizedRoute(legs, metres, first, last) ? metres : 0;
  }
  double ClosedDistance() override { return GetFlightServices().GetClosedDistance(); }
  bool BestTriangle(double& distance, bool& fai) override { return GetFlightServices().GetBestTriangle(distance, fai); }
  int32_t LoggerState() override { return GetRegisteredLoggerState(); }

  bool NearestAirspace(bool vertical, NavAirspace& out) override {
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // is registered in between.
    INavBoxAirspace* airspace = GetNavBoxAirspace();
    return airspace && airspace->GetNearest(vertical, out);
  }
  bool AcroBox(double& height, int32_t& state) override {
    const CAcroBox::SState s = GetAcroBox().GetState();
    // Both outputs are written even when no box is built, so the result has to be checked before
    // they are used.
    height = s.distance;
    state = s.inside;
    return s.built;
  }
  NavTraffic Traffic() override {
    CRadarContainer& radar = GetRadarContainer();
    // fanet and ogn keep their default of false here.
    NavTraffic t;
    t.deviceConnected = radar.IsKestraConnected();
    t.transceiver = radar.IsTrxConnected();
    t.targets = radar.GetCount();
    t.stations = GetWeatherContainer().GetCount();
    return t;
  }

  bool NearestLandable(bool airport, std::wstring& name, double& distance) override {
    CWpItem* point = airport ? GetNearestAirfield() : GetNearestLandable();
    if (!point) return false;
    // Name and distance are copied out under the shared lock. When the lock is not granted, the
    // outputs stay unwritten and the result is false.
    const bool locked = point->Lock(ITF_LOCK_SHARED) != 0;
    if (locked) {
      name = point->GetDisplayName();
      distance = point->distance;
      point->Unlock(ITF_LOCK_SHARED);
    }
    // Reached whether or not the lock was granted, so the reference is given back on both paths.
    // The unlock has to come first, since the point may not outlive its last reference.
    point->Release();
    return locked;
  }
  void PowerTexts(std::wstring& level, std::wstring& source) override { FormatPowerStatus(level, source, true); }
  // The mode the Reader serves (the profile's 0 is the port; a run may replay instead).
  int32_t InputMode() override { return GetReaderMode(); }
  // The Reader keeps one source: no fix comes from a backup receiver.
  bool UsingBackupSource() override { return false; }
  int32_t ReplayProgress() override { return GetReplayProgress(); }
  double VerticalAcceleration() override {
    double value = kUnset;
    return GetInstrumentValues().GetAccelerationZ(value) ? value : kUnset;
  }

 private:
  CGliderPolar m_noPolar;
};

}  // namespace

INavBoxSource& FlightNavBoxSource() {
  // Built at the first call, so it does not depend on the order in which globals of other files
  // are constructed.
  static CFlightNavBoxSource source;
  return source;
}

namespace {
// The atomic covers only the exchange of the pointer. It does not own the object, which has to
// stay alive as long as it is registered.
std::atomic<INavBoxAirspace*> g_airspace{nullptr};
}

void SetNavBoxAirspace(INavBoxAirspace* airspace) { g_airspace.store(airspace); }
INavBoxAirspace* GetNavBoxAirspace() { return g_airspace.load(); }
