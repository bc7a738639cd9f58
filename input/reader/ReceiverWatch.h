#pragma once
// What a receiver really delivers: the fixes it sent and how long it has been
// silent. The Reader's synthetic fixes (made while no data arrive) are neither
// counted nor taken as a sign of life. Fed on the Reader thread, read anywhere.
#include <atomic>
#include <cstdint>

#include "input/reader/FixListener.h"

class CReceiverWatch : public CFixListener {
 public:
  CReceiverWatch();
  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}

  uint64_t GetFixCount() const { return m_fixes.load(); }
  // Milliseconds since the last real fix (since creation before one came).
  uint32_t GetSilentMs() const;

 private:
  std::atomic<uint64_t> m_fixes{0};
  std::atomic<uint32_t> m_lastTick;
};
