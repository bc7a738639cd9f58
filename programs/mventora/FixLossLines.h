#pragma once
// Says on the console and in the program log when the fix is lost (no data
// from the receiver, or the receiver has no fix) and when it comes back, so
// a loss is on record however long it lasts. Fed on the Reader thread.
#include <cstdint>

#include "input/reader/FixListener.h"

class CFixLossLines : public CFixListener {
 public:
  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}

 private:
  double m_lastGoodTime = -16384.0;  // days
  bool m_lost = false;
};
