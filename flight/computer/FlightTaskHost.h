#pragma once
// The task navigator's view of the flight computer: the notification queue,
// the flight statistics' hold before the flight and the flight trace. The
// flight logger's part answers "no logger" here; the logging services of the
// IGC logger supply it (CLoggingTaskHost).
#include "waypoints/tasks/nav/TaskNavHost.h"

class CFlightTaskHost : public ITaskNavHost {
 public:
  bool HasNotifyQueue() override;
  void Notify(const STaskNotice& notice) override;
  bool HasLogger() override { return false; }
  void MarkEvent() override {}
  double GetPilotEventTime() override { return -16384.0; }
  bool IsBeforeFlight() override;
  int32_t GetTraceCount() override;
  bool GetTracePoint(int32_t index, STaskTracePoint& point) override;
  int32_t FindTraceByTime(double t) override;
};
