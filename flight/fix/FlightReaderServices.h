#pragma once
// The flight computer's answers to the Reader thread: fix processing, the
// accepted fix for the trace and the aerobatic box, the "No GPS data!"
// notification, the new-flight reset. Registered at start-up
// with SetReaderServices.
#include "input/reader/ReaderServices.h"

// The "No GPS data!" notice stays up until a real fix comes again.
// Threads: the Reader calls every operation; the flag is its own.
class CFlightReaderServices : public CReaderServices {
 public:
  bool ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) override;
  void OnAcceptedFix(const CGpsFix& fix) override;
  void OnNoData(int32_t inputMode, const std::wstring& reason) override;
  void OnNewFlight() override;

 private:
  bool m_noDataShown = false;
};
