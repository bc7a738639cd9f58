#pragma once
// The progress and cancel part every driver link shares: progress goes to the
// host's callback, and the callback's cancel answer (-11) raises a flag the
// link's operations test between steps and clear when they end. The callback
// and the flag may be touched from the host's thread: both are atomic.
#include <atomic>
#include <cstdint>

#include "drivers/framework/device/DrvResult.h"

class CLinkProgress {
 public:
  void SetProgress(DrvProgressCallback callback) { m_callback = callback; }
  // The callback's answer to (min(percent, 100), code, code); 0 without one.
  int Progress(int percent, int code);
  // done as a share of total in percent; 100 when the total is 0.
  int ProgressPercent(int64_t done, int64_t total);
  // The try tryNumber of tries begins after one that went unanswered.
  int ProgressRetry(int tryNumber, int tries);
  bool Cancelled() const { return m_cancel; }
  void ClearCancel() { m_cancel = false; }

 protected:
  ~CLinkProgress() = default;

 private:
  int Report(int percent, int code, int code2);

  std::atomic<DrvProgressCallback> m_callback{nullptr};
  std::atomic<bool> m_cancel{false};
};
