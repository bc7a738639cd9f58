#pragma once
// The competition rules of a task: task time, assigned areas, start gates,
// the pilot-event start window, start and finish limits and a few switches.
// They travel as the options text (CUP task sections, IGC declarations, the
// profile), as XML elements and in the task state file. Times of day are
// fractions of a day, durations whole seconds; -16384 means "not set".
#include <cstdint>
#include <string>

#include "waypoints/zone/OzTaskRules.h"

class CStateArchive;
class CStrList;
class CUnitConverter;
class CVtxXmlDoc;
class CXmlWriter;
class TiXmlElement;

class CTaskOptions {
 public:
  static constexpr double kUnset = -16384.0;
  static constexpr int32_t kUnsetInt = -16384;

  CTaskOptions() { ClearFields(); }
  virtual ~CTaskOptions() = default;
  CTaskOptions(const CTaskOptions& other) { CopyFrom(other); }
  CTaskOptions& operator=(const CTaskOptions& other) {
    CopyFrom(other);
    return *this;
  }

  virtual void Clear() { ClearFields(); }
  void CopyFrom(const CTaskOptions& other);
  // Integers and flags exactly, the doubles within 1e-8.
  bool IsEqual(const CTaskOptions& other) const;

  // Reads an options text whose first item is its line's key; unknown keys
  // and bad values are passed over, so it always succeeds.
  bool Parse(bool clearFirst, const std::wstring& text, CUnitConverter& units);
  // The options text. Without a line list: key + "," + text. With one, the
  // list receives declaration lines of at most 71 characters, each starting
  // with the key (+ "N" for a key ending in "TSK") and ",", and out is empty.
  std::wstring& Format(std::wstring& out, CStrList* lines, CUnitConverter& units, const std::wstring& key) const;

  // Child elements of the element the writer has open; deadline and ESS cone
  // are not part of this form.
  bool ReadXml(CVtxXmlDoc* doc, TiXmlElement* element);
  bool WriteXml(CXmlWriter& writer) const;

  // The options record of the task state file.
  bool ReadState(CStateArchive& archive);
  bool WriteState(CStateArchive& archive) const;

  bool HasGates() const { return firstGateTime > 0; }
  // What the zone step and the zone drawing use of these options.
  OzTaskRules GetZoneRules() const;

  int32_t taskTime;         // s, minimum time of an assigned-area task
  bool assignedArea;        // distances count to the areas, not the waypoints
  double firstGateTime;     // day fraction, local time; 0 or less: no gates
  double deadline;          // day fraction
  int32_t gateInterval;     // s
  int32_t gateCount;
  int32_t gracePeriod;      // s before the first gate
  int32_t pevBefore;        // s, pilot-event start window
  int32_t pevValidStart;    // s
  int32_t pevAfter;         // s
  double essCone;           // end-of-speed-section cone, > 0 when used
  double maxStartGroundSpeed;  // m/s
  double maxStartAltitude;     // m
  double belowAltitude;        // m, to stay below before the start
  int32_t belowTime;           // s to stay below it
  bool finish1000m;         // finish at most 1000 m below the start altitude
  bool nearFinish;          // distance and finish at the nearest point of the finish zone
  bool startTop;            // the start zone counts only at or below the maximum start altitude
  bool startOnEntry;
  bool shortTask;

 private:
  void ClearFields();
};
