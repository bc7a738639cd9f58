#pragma once
// The flight computer's objects behind the hooks of the layers below: fix
// processing's trace point, wind, statistics and thermal hooks; fix
// assembly's trace, wind and polar questions; the polar's en-route sources.
// The flying state comes from the logger's own source (SetLoggerStateSource).
// Start-up registers the one instance; everything it reaches beyond the
// flight computer goes through the registered CFlightServices.
#include "flight/fix/FixProcessingHooks.h"
#include "input/fix/FixServices.h"
#include "polar/GliderPolar.h"

class CFlightComputer : public CFixProcessingHooks, public CFixServices, public CGliderPolar::IEteSource {
 public:
  // CFixProcessingHooks
  SFixProcessingSettings GetSettings() override;
  bool GetLastTracePoint(STraceFixPoint& point) override;
  double GetTerrainElevation(double latitude, double longitude) override;
  void FillFixWind(CGpsFix& fix) override;
  void WindOnFix(CGpsFix& fix) override;
  void StatisticsOnFix(const CGpsFix& fix) override;
  double GetStartTime() override;
  void SetStartTime(double time) override;
  void OnCirclingStart(const CGpsFix& fix) override;
  void OnCirclingEnd(const CGpsFix& fix) override;
  void OnCirclingUpdate(const CGpsFix& fix) override;
  void OnTakeOff(const CGpsFix& fix) override;
  void OnLanding(const CGpsFix& fix) override;

  // CFixServices
  bool GetLastTracePoint(STracePoint& point) override;
  bool GetTraceAverageVario(double& vario) override;
  bool GetStallSpeed(double& speed) override;
  void StoreExternalWind(double direction, double speed, double altitude, double time, int32_t weight) override;

  // CGliderPolar::IEteSource
  double MeanThermalClimb() override;
  double RecentCruiseSpeed() override;
};

// The new-flight reset of the flight computer's objects (wind, thermals,
// statistics, trace, engine switch) and of what the services own.
void ResetFlightState();
// What came back of a flight's state, each from its own file.
struct SRecoveredState {
  bool trace = false;
  bool wind = false;
  bool thermals = false;
  bool statistics = false;
  bool gear = false;
};
// Start-up after a run that ended during a flight: the recovery files of the
// wind, trace, thermals, statistics and gear reminders; each that fails (or
// was never saved) leaves its object empty.
SRecoveredState LoadFlightRecovery();
// The recovery files are discarded (a flight was finished or refused).
void DeleteFlightRecovery();
