#pragma once
// The flight computer's answers to the Reader thread, with the flight logger
// after them: every accepted fix goes to the logger once the flight computer
// has seen it, with the input mode it came from; fix processing learns the
// logger's state, and the traffic device's log texts become its records.
#include <atomic>

#include "flight/fix/FixProcessingHooks.h"
#include "flight/computer/FlightTaskHost.h"
#include "flight/fix/FlightReaderServices.h"
#include "input/instrument/TrafficSink.h"

class CIgcLogger;

// The task navigator's host with the flight logger: its event stamp and pilot event.
class CLoggingTaskHost : public CFlightTaskHost {
 public:
  explicit CLoggingTaskHost(CIgcLogger& logger) : m_logger(logger) {}
  bool HasLogger() override { return true; }
  void MarkEvent() override;
  double GetPilotEventTime() override;

 private:
  CIgcLogger& m_logger;
};

class CLoggingReaderServices : public CFlightReaderServices, public CLoggerStateSource, public CLoggerRecordSink {
 public:
  explicit CLoggingReaderServices(CIgcLogger& logger) : m_logger(logger), m_taskHost(logger) {}

  bool ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) override;
  void OnAcceptedFix(const CGpsFix& fix) override;
  void OnNoData(int32_t inputMode, const std::wstring& reason) override;
  int GetLoggerState() const override;
  bool IsTouchedDown() const override;
  void AddTrafficRecord(std::string_view text) override;
  CLoggingTaskHost& TaskHost() { return m_taskHost; }

 private:
  CIgcLogger& m_logger;
  CLoggingTaskHost m_taskHost;
  std::atomic<int32_t> m_inputMode{0};
};
