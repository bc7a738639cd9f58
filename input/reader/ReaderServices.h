#pragma once
// What the Reader thread asks of the flight computer and the rest of the
// program, which are built after this library: fix processing, the hand-out
// of an accepted fix to the trace, task and logger, and the no-data alarm.
// Registered at start-up; the default accepts every fix that is not bad and
// does nothing else.
#include <cstdint>
#include <string>

class CGpsFix;

class CReaderServices {
 public:
  virtual ~CReaderServices() = default;
  // Checks and completes the fix; true when it is accepted.
  virtual bool ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous);
  // An accepted fix for the trace, the aerobatic box, the task and the logger.
  virtual void OnAcceptedFix(const CGpsFix& fix) {}
  // Six seconds without a fix: the logger's record and the notification. The
  // reason is why the port cannot be opened, empty when it is open but silent.
  virtual void OnNoData(int32_t inputMode, const std::wstring& reason) {}
  // A restart of the input: every flight-state object starts anew.
  virtual void OnNewFlight() {}
};

void SetReaderServices(CReaderServices* services);
CReaderServices& GetReaderServices();
