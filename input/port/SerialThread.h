#pragma once
// The "Serial" thread of a threaded port: reads the device in blocks into the
// port's receive queue as soon as bytes arrive; an idle line costs one wake-up
// per kIdleWaitMs.
#include <atomic>

#include "core/thread/WorkerThread.h"

class CSerialPort;

class CSerialThread : public CWorkerThread {
 public:
  static constexpr int kIdleWaitMs = 50;

  explicit CSerialThread(CSerialPort& port);
  ~CSerialThread() override;
  void Step() override;

  void SetEnabled(bool on) { m_enabled = on; }
  bool IsBusy() const { return m_busy.load(); }
  bool IsOk() const { return m_ok.load(); }

 private:
  CSerialPort& m_port;
  std::atomic<bool> m_busy{false};
  std::atomic<bool> m_enabled{true};
  std::atomic<bool> m_ok{true};
};
