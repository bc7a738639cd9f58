#pragma once
// What the traffic sentences hand to the traffic container, which is built
// after this library: device status, targets, configuration answers, errors
// and the notices shown to the pilot. Registered at start-up; without it the
// traffic sentences only keep the alarm level of the stamped values.
#include <cstdint>
#include <string_view>

// One "$PFLAA" target as the sentence reports it.
struct STrafficTarget {
  wchar_t idTypeLetter;  // 'I' ICAO, 'G' device id, '?' other
  wchar_t idClass;       // '?' type field empty, 'Y' type 0, 'N' otherwise
  std::string_view id;
  int32_t alarmLevel;
  double relativeNorth;  // m
  double relativeEast;   // m; unset without direction (north is then the distance)
  double relativeVertical;
  double track;       // radians, 0 when empty
  double turnRate;    // deg/s, unset when empty
  double groundSpeed;  // m/s, unset when empty
  double climbRate;    // m/s, unset when empty
  uint16_t aircraftType;  // 1 when empty
  bool noTrack;
};

struct STrafficNotice {
  double bearing;  // degrees relative, unset when empty
  double relativeVertical;
  double distance;
  int32_t alarmType;
  std::string_view id;
  bool withSound;
};

class CTrafficSink {
 public:
  virtual ~CTrafficSink() = default;
  virtual void OnStatusSentence() {}
  // The previous alarm level of the target, or -1 when no target could be had.
  virtual int32_t UpdateTarget(const STrafficTarget& target) { return -1; }
  virtual void ShowTrafficNotice(const STrafficNotice& notice) {}
  virtual void OnTransceiverSentence() {}
  virtual void SetHwVersion(std::string_view text) {}
  virtual void SetSwVersion(std::string_view text) {}
  virtual void SetSwExpiry(std::string_view text) {}
  virtual void SetCFlags(int32_t value) {}
  virtual void SetPriv(int32_t value) {}
  virtual void SetNoTrack(int32_t value) {}
  virtual void SetRadioId(int32_t type, std::string_view text) {}
  virtual void OnDeviceError(int32_t severity, int32_t code) {}
  // The pilot allows the program to change the traffic device's stored
  // configuration (its NMEA output mode). Off unless the pilot turned it on.
  virtual bool MayConfigureDevice() { return false; }
};

// The flight logger's records of the traffic device ("LFLA"), while a logger runs.
class CLoggerRecordSink {
 public:
  virtual ~CLoggerRecordSink() = default;
  // text: what follows "LFLA", printable characters only, at most 72.
  virtual void AddTrafficRecord(std::string_view text) = 0;
};

// nullptr goes back to the default (no container, no logger). Register
// before the Reader thread runs.
void SetTrafficSink(CTrafficSink* sink);
CTrafficSink& GetTrafficSink();
void SetLoggerRecordSink(CLoggerRecordSink* sink);
CLoggerRecordSink* GetLoggerRecordSink();
