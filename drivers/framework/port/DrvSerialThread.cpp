#include "drivers/framework/port/DrvSerialThread.h"

#include <algorithm>

#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/port/DrvReceiveQueue.h"

CDrvSerialThread::CDrvSerialThread(CDrvPort& port, CDrvReceiveQueue& queue)
    : CDrvWorkerThread(L"Serial", 0, 3), m_port(port), m_queue(queue) {}

CDrvSerialThread::~CDrvSerialThread() { Stop(); }

void CDrvSerialThread::DrvStep() {
  uint8_t bytes[kPassBytes];
  const uint32_t room = std::min<uint32_t>(kPassBytes, m_queue.WaitForRoom(kIdleMs));
  if (room == 0) return;
  uint32_t got = 0;
  if (m_port.ReadLine(bytes, room, &got, kIdleMs) != 0) {
    // A hung-up line answers at once: wait as an idle pass would.
    m_queue.SetGone(true);
    SleepWhileRunning(this, kIdleMs);
    return;
  }
  if (got) m_queue.Put(bytes, got);
  else m_queue.SetGone(false);
}
