#pragma once
// What the task navigator asks of the parts built after it: the notification
// queue, the flight logger's events, the flight statistics' hold before the
// flight, and the flight trace (for the on-demand point check, the resync and
// the task statistics). Start-up registers the program's; without one the
// navigator finds no notification queue and rests. Questions to the pilot go
// through a hook the map view fills; until then every answer is "No".
#include <cstdint>
#include <string>
#include <vector>

class CGpsFix;

struct STaskNotice {
  int kind = 0;
  uint32_t displayMs = 5000;
  std::wstring title;
  std::wstring body;
  std::vector<uint16_t> sounds;
};

// A flight trace point as the navigator reads it (radians, metres, days).
struct STaskTracePoint {
  double time = -16384.0;
  double longitude = -16384.0;
  double latitude = -16384.0;
  double altitude = -16384.0;        // with the altitude correction
  double energyAltitude = -16384.0;
  double circlingTime = 0;           // s accumulated
  double circlingGain = 0;           // m accumulated
  bool flying = false;
};

class ITaskNavHost {
 public:
  virtual ~ITaskNavHost() = default;
  virtual bool HasNotifyQueue() = 0;
  virtual void Notify(const STaskNotice& notice) = 0;
  // The flight logger: whether there is one, its event stamp, its last pilot
  // event (days, 0 or less when none).
  virtual bool HasLogger() = 0;
  virtual void MarkEvent() = 0;
  virtual double GetPilotEventTime() = 0;
  // No soaring start yet and less than 300 s since take-off.
  virtual bool IsBeforeFlight() = 0;
  virtual int32_t GetTraceCount() = 0;
  virtual bool GetTracePoint(int32_t index, STaskTracePoint& point) = 0;
  // The last trace point at or before t (0 before the first, -1 when empty).
  virtual int32_t FindTraceByTime(double t) = 0;
};

// The host must outlive the task's use; null removes it.
void SetTaskNavHost(ITaskNavHost* host);
ITaskNavHost* GetTaskNavHost();

// A Yes/No question to the pilot; true for Yes.
using TaskQuestionHook = bool (*)(const std::wstring& text);
void SetTaskQuestionHook(TaskQuestionHook hook);
bool AskTaskQuestion(const std::wstring& text);
