#include "input/port/SerialThread.h"

#include "input/port/SerialPort.h"

CSerialThread::CSerialThread(CSerialPort& port) : CWorkerThread(L"Serial", 0, 3), m_port(port) {}

CSerialThread::~CSerialThread() { Stop(); }

void CSerialThread::Step() {
  if (!m_enabled) {
    SleepWhileRunning(this, 1);
    return;
  }
  m_busy = true;
  // Data wake the wait at once; its length only bounds how soon a disable
  // or a stop is noticed, so an idle line costs few wake-ups.
  bool ok = m_port.IsOpen() && m_port.ReadIntoQueue(kIdleWaitMs);
  m_ok = ok;
  m_busy = false;
  // A hung-up line answers at once: do not spin on it.
  if (!ok) SleepWhileRunning(this, 10);
}
