#pragma once
// What the flight computer's per-fix objects ask of the parts of the program
// built after this library: the terrain model, the waypoints, the distance
// optimiser, the map view and the instruments. (The logger's flying state
// reaches fix processing through its own source.)
// Start-up registers one implementation; the default knows nothing and does
// nothing.
#include <cstdint>
#include <string>

class CFlightServices {
 public:
  virtual ~CFlightServices() = default;
  virtual double GetTerrainElevation(double longitude, double latitude) { return -16384.0; }
  // The nearest landable waypoint within radius metres of the position.
  virtual bool FindLandableNear(double latitude, double longitude, double radius, std::wstring& name,
                                double& elevation) {
    return false;
  }
  // The distance optimiser's best route with that many legs, with the times of
  // its first and last points.
  virtual bool GetOptimizedRoute(int32_t legs, double& metres, double& firstTime, double& lastTime) { return false; }
  // The optimiser's closed route (m) and its best triangle: perimeter (m) and
  // whether its shape meets the FAI rule.
  virtual double GetClosedDistance() { return -16384.0; }
  virtual bool GetBestTriangle(double& perimeter, bool& fai) { return false; }
  // An engine run ended the soaring: the optimiser restarts its flight here.
  virtual void RestartOptimizer(double time) {}
  // Message 0x470 to the map view (7 take-off, 6 landing; 5 with a special
  // point to refresh when it is the view's target).
  virtual void PostFlightEvent(int32_t event, int32_t point) {}
  // Take-off: the new-flight reset of what lies outside the flight computer.
  virtual void OnNewFlight() {}
  // Landing: airspace warnings enabled again, unless the application
  // suppressed the landing event once.
  virtual void OnLanded() {}
  // The altitude offset changed on the ground: the instruments are told.
  virtual void OnAltitudeCalibrated() {}
};

void SetFlightServices(CFlightServices* services);
CFlightServices& GetFlightServices();
