#pragma once
// What the navbox values read of the flight computer beyond the fix and the
// target: the task navigator, trace, thermals, statistics, polar, traffic,
// instruments, power and the parts built after the map screen (optimiser,
// logger, airspace). The program's source reads the live objects; tests give
// their own. Every double is -16384 when it has no value; times are days.
#include <cstdint>
#include <string>

class CGpsFix;
class CGliderPolar;

struct NavThermal {
  double latitude = -16384.0;
  double longitude = -16384.0;
  double bottom = -16384.0;  // m
  double top = -16384.0;     // m
  double climb = -16384.0;   // m/s
};

struct NavAirspace {
  std::wstring name;
  bool notam = false;
  bool insideHorizontally = false;
  bool insideVertically = false;
  double distance = -16384.0;  // m, horizontal
  double bearing = -16384.0;   // rad
  double vertical = -16384.0;  // m, above (+) or below (-)
};

struct NavTaskState {
  bool started = false;
  int32_t pointCount = 0;
  int32_t currentPoint = 0;  // 0 before the start
  double remainingDistance = -16384.0;
  double arrivalHeight = -16384.0;
  double requiredAltitude = -16384.0;
  double requiredGlideRatio = -16384.0;
  double timeToGo = -16384.0;
  double firstGate = 0;  // the "gatetime" option; 0 or less: none
  double nextGate = -16384.0;
  double windowOpens = -16384.0;
  double startLatitude = -16384.0;  // the start point, or its nearest zone point
  double startLongitude = -16384.0;
};

struct NavTraffic {
  bool deviceConnected = false;
  bool transceiver = false;
  bool fanet = false;
  bool ogn = false;
  int32_t targets = 0;
  int32_t stations = 0;
};

class INavBoxSource {
 public:
  virtual ~INavBoxSource() = default;
  virtual NavTaskState Task(const CGpsFix& fix) = 0;
  virtual double TaskRemainingMinTime(const CGpsFix& fix) = 0;
  virtual double TaskTimeDelta(const CGpsFix& fix) = 0;
  virtual double TaskRequiredSpeed(const CGpsFix& fix) = 0;
  // m/s since the start, and over the last "StatTime"; -16384 before the start.
  virtual double TaskSpeed(const CGpsFix& fix) = 0;
  virtual double RecentTaskSpeed(const CGpsFix& fix) = 0;

  virtual double AverageVario() = 0;
  virtual double GlideRatio(bool lastSeconds) = 0;
  // Straight-flight speed along the trace over the last seconds, m/s.
  virtual double TraceSpeed(int32_t seconds) = 0;
  // Altitude of the trace point at or before time, and that point's time.
  virtual bool TraceAltitudeAt(double time, double& altitude, double& pointTime) = 0;
  virtual int32_t ThermalCount() = 0;
  // 0 the newest.
  virtual bool Thermal(int32_t index, NavThermal& out) = 0;

  virtual double SoaringStart() = 0;
  virtual double SoaringStartAltitude() = 0;
  virtual double TakeOffTime() = 0;
  virtual bool TakeOffPosition(double& latitude, double& longitude) = 0;
  virtual double EngineTime() = 0;

  virtual const CGliderPolar& Polar() = 0;

  // Metres for the legs of the optimiser's best route; 0 without one.
  virtual double OptimizedDistance(int32_t legs) = 0;
  virtual double ClosedDistance() = 0;
  // The optimiser's best triangle: its perimeter (m) and whether it is FAI.
  virtual bool BestTriangle(double& distance, bool& fai) = 0;
  virtual int32_t LoggerState() = 0;

  // vertical: nearest by vertical distance, else nearest outside horizontally.
  virtual bool NearestAirspace(bool vertical, NavAirspace& out) = 0;
  // The acrobatic box: height value (m) and its state bits.
  virtual bool AcroBox(double& height, int32_t& state) = 0;
  virtual NavTraffic Traffic() = 0;

  // The nearest reachable landable point (airport: the nearest airfield).
  virtual bool NearestLandable(bool airport, std::wstring& name, double& distance) = 0;
  virtual void PowerTexts(std::wstring& level, std::wstring& source) = 0;
  // 1 receiver, 2 simulator, 3 and 4 replays; -1 without a Reader.
  virtual int32_t InputMode() = 0;
  virtual bool UsingBackupSource() = 0;
  virtual int32_t ReplayProgress() = 0;
  virtual double VerticalAcceleration() = 0;
};

// The live flight computer's source of the program.
INavBoxSource& FlightNavBoxSource();

// The nearest airspaces of the warning pass; the airspace module, built after
// the map screen, gives them.
class INavBoxAirspace {
 public:
  virtual ~INavBoxAirspace() = default;
  virtual bool GetNearest(bool vertical, NavAirspace& out) = 0;
};
void SetNavBoxAirspace(INavBoxAirspace* airspace);
INavBoxAirspace* GetNavBoxAirspace();
