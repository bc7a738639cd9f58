/*
 * A silent output that still blocks its caller at the pace of a real device.
 */
#include "flight/sound/WaveOut.h"

#include <chrono>
#include <thread>

#include "flight/sound/VarioTone.h"

namespace {
class CNullWaveOut : public CWaveOut {
 public:
  bool HasDevice() const override { return false; }
  void Write(const int16_t*, int count) override {
    m_due += std::chrono::microseconds(int64_t{count} * 1000000 / CVarioTone::kSampleRate);
    const auto now = std::chrono::steady_clock::now();
    // After a pause longer than 200 ms the clock restarts at now; otherwise the missed time would
    // let a burst of buffers through without sleeping.
    if (m_due < now - std::chrono::milliseconds(200)) m_due = now;
    if (m_due > now + std::chrono::milliseconds(200)) std::this_thread::sleep_until(m_due - std::chrono::milliseconds(200));
  }

 private:
  std::chrono::steady_clock::time_point m_due = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<CWaveOut> MakeNullWaveOut() { return std::make_unique<CNullWaveOut>(); }
