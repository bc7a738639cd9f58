#pragma once
// What fix processing asks of the parts of the flight computer and of the
// program that come later (trace, wind, statistics, thermals, terrain, flight
// logger, map view, airspace, settings). They register one implementation at
// start-up; the default answers "nothing known" and does nothing.
#include <cstdint>

class CGpsFix;

// The newest point of the flight trace, in the trace's own units.
struct STraceFixPoint {
  uint16_t flags = 0;
  double time = -16384.0;
  double latitude = -16384.0;
  double longitude = -16384.0;
  int16_t groundSpeed = -16384;  // 0.01 m/s
  int16_t vario = -16384;        // 0.01 m/s
  int16_t track = -16384;        // units of pi/32768
  double gpsAltitude = -16384.0;
  double navigationAltitude = -16384.0;
  double energyAltitude = -16384.0;
};

struct SFixProcessingSettings {
  double altitudeReserve = 100.0;  // "FlightProps"/"AltRes"
  int32_t enlThreshold = 350;      // "System"/"EnlThreshold"
  bool autoEnl = true;             // "Loger"/"AutoENL"
  bool engineSwitch = false;       // run-time, toggled by the engine command
};

class CFixProcessingHooks {
 public:
  virtual ~CFixProcessingHooks() = default;
  virtual SFixProcessingSettings GetSettings() { return {}; }
  virtual bool GetLastTracePoint(STraceFixPoint& point) { return false; }
  virtual double GetTerrainElevation(double latitude, double longitude) { return -16384.0; }
  // The flight logger's state: 0 not logging, 1 finishing, 2 flying.
  virtual int GetLoggerState();
  virtual void FillFixWind(CGpsFix& fix) {}
  virtual void WindOnFix(CGpsFix& fix) {}
  virtual void StatisticsOnFix(const CGpsFix& fix) {}
  // The soaring start of the flight statistics (days; below 0 unknown).
  virtual double GetStartTime() { return -1.0; }
  virtual void SetStartTime(double time) {}
  virtual void OnCirclingStart(const CGpsFix& fix) {}
  virtual void OnCirclingEnd(const CGpsFix& fix) {}
  virtual void OnCirclingUpdate(const CGpsFix& fix) {}
  // Take-off: the flight state in the settings store, the new-flight reset
  // (airspace and fix processing left alone) and the map view's event.
  virtual void OnTakeOff(const CGpsFix& fix) {}
  // Landing: unless suppressed once by the application, the map view's event;
  // then airspace warnings enabled again and the flight state cleared.
  virtual void OnLanding(const CGpsFix& fix) {}
};

// The flight logger, built after this library, tells its state through this.
class CLoggerStateSource {
 public:
  virtual ~CLoggerStateSource() = default;
  virtual int GetLoggerState() const = 0;
  // Down again with the flight not yet closed (the landing countdown runs).
  virtual bool IsTouchedDown() const { return false; }
};
void SetLoggerStateSource(const CLoggerStateSource* source);
// 0 (not logging) while no logger is registered.
int GetRegisteredLoggerState();
// False while no logger is registered.
bool IsLoggerTouchedDown();

void SetFixProcessingHooks(CFixProcessingHooks* hooks);
CFixProcessingHooks& GetFixProcessingHooks();
