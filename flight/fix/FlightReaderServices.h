#pragma once
// The flight computer's answers to the Reader thread: fix processing, the
// "No GPS data!" notification, the new-flight reset. Registered at start-up
// with SetReaderServices.
#include "input/reader/ReaderServices.h"

class CFlightReaderServices : public CReaderServices {
 public:
  bool ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) override;
  void OnNoData(int32_t inputMode, const std::wstring& reason) override;
  void OnNewFlight() override;
};
