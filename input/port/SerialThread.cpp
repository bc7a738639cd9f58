#include "input/port/SerialThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "input/port/SerialPort.h"

namespace {
// Without an event descriptor the wait is short again, so a disable or a
// stop is still noticed soon.
constexpr int kFallbackWaitMs = 50;
}  // namespace

CSerialThread::CSerialThread(CSerialPort& port)
    : CWorkerThread(L"Serial", 0, 3), m_port(&port), m_interruptFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CSerialThread::~CSerialThread() {
  Stop();
  if (m_interruptFd >= 0) ::close(m_interruptFd);
}

void CSerialThread::Interrupt() {
  if (m_interruptFd < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_interruptFd, &one, sizeof one);
}

void CSerialThread::SetRun(bool run) {
  CWorkerThread::SetRun(run);
  if (!run) Interrupt();
}

void CSerialThread::SetEnabled(bool on) {
  m_enabled = on;
  // The flags are set before the wake-ups, which stay pending until the next wait.
  if (on) {
    Wake();
  } else {
    Interrupt();
  }
}

void CSerialThread::Step() {
  const int wait = m_interruptFd >= 0 ? kIdleWaitMs : kFallbackWaitMs;
  // Busy before the enabled flag is read: a disable that finds the thread
  // not busy knows it will not touch the port until enabled again.
  m_busy = true;
  CSerialPort* port = m_port.load();
  if (!m_enabled || !port) {
    m_busy = false;
    SleepWhileRunning(this, static_cast<uint32_t>(wait));
    return;
  }
  bool ok = port->IsOpen() && port->ReadIntoQueue(wait, m_interruptFd);
  m_ok = ok;
  m_busy = false;
  // A hung-up line answers at once: do not spin on it.
  if (!ok) SleepWhileRunning(this, 10);
}
