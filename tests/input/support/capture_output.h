#pragma once
// Stands in for the Reader's write queue: keeps what the instruments were sent.
#include <mutex>
#include <string>
#include <vector>

#include "input/device/InstrumentOutput.h"

namespace mvtest {
class CaptureOutput : public CInstrumentOutput {
 public:
  CaptureOutput() { SetInstrumentOutput(this); }
  ~CaptureOutput() override { SetInstrumentOutput(nullptr); }
  bool Write(const uint8_t* bytes, int length, bool, bool) override {
    std::lock_guard<std::mutex> guard(m_lock);
    m_writes.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return true;
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> guard(m_lock);
    return std::exchange(m_writes, {});
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_writes;
};
}  // namespace mvtest
