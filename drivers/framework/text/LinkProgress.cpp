/*
 * Every report runs through Report, which calls the host's callback and keeps a cancel answer in
 * the flag until ClearCancel.
 */
#include "drivers/framework/text/LinkProgress.h"

#include <algorithm>

int CLinkProgress::Progress(int percent, int code) { return Report(std::min(percent, 100), code, code); }

int CLinkProgress::ProgressRetry(int tryNumber, int tries) { return Report(tryNumber, kProgressRetry, tries); }

int CLinkProgress::Report(int percent, int code, int code2) {
  // Loaded once: a callback cleared from another thread cannot turn null between the test and the
  // call.
  const DrvProgressCallback callback = m_callback;
  if (!callback) return 0;
  const int answer = callback(percent, code, code2);
  if (answer == kDrvCancelled) m_cancel = true;
  return answer;
}

int CLinkProgress::ProgressPercent(int64_t done, int64_t total) {
  return Progress(total != 0 ? static_cast<int>(done * 100 / total) : 100, kProgressStep);
}
