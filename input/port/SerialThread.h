#pragma once
// The "Serial" thread of a threaded port: reads the device in blocks into the
// port's receive queue as soon as bytes arrive. A silent line or a disabled
// reader costs one wake-up per kIdleWaitMs: a disable, an enable or a stop
// ends the wait at once (an event descriptor beside the line's). A closed
// port's thread stays parked, disabled, and may serve the port that replaces
// it: the port is changed only while the thread is disabled and not busy.
#include <atomic>

#include "core/thread/WorkerThread.h"

class CSerialPort;

class CSerialThread : public CWorkerThread {
 public:
  // Nothing but bytes or the event descriptor needs the thread: the bound
  // only keeps a lost wake-up from parking it for good.
  static constexpr int kIdleWaitMs = 10000;

  explicit CSerialThread(CSerialPort& port);
  ~CSerialThread() override;
  void SetRun(bool run) override;
  void Step() override;

  // Any thread.
  void SetEnabled(bool on);
  // Only while disabled and not busy.
  void SetPort(CSerialPort* port) {
    m_port = port;
    m_ok = true;
  }
  bool IsBusy() const { return m_busy.load(); }
  bool IsOk() const { return m_ok.load(); }
  // Ends the current wait on the line; -1 when the host has no event descriptor.
  int GetInterruptFd() const { return m_interruptFd; }

 private:
  void Interrupt();

  std::atomic<CSerialPort*> m_port;
  const int m_interruptFd;
  std::atomic<bool> m_busy{false};
  std::atomic<bool> m_enabled{true};
  std::atomic<bool> m_ok{true};
};
