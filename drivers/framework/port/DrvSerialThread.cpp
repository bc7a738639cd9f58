#include "drivers/framework/port/DrvSerialThread.h"

#include <algorithm>

#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/port/DrvReceiveQueue.h"

CDrvSerialThread::CDrvSerialThread(CDrvPort& port, CDrvReceiveQueue& queue)
    : CDrvWorkerThread(L"Serial", 0, 3), m_port(port), m_queue(queue) {}

CDrvSerialThread::~CDrvSerialThread() { Stop(); }

void CDrvSerialThread::DrvStep() {
  const uint32_t room = std::min<uint32_t>(kPassBytes, m_queue.WaitForRoom(kIdleMs));
  if (room == 0) return;
  const int rc = m_port.QueueLine(m_queue, room, kIdleMs);
  if (rc == 0) return;
  // A hung-up line answers at once: wait as an idle pass would; so while the
  // protocol thread reads the line itself.
  if (rc < 0) m_queue.SetGone(true);
  SleepWhileRunning(this, kIdleMs);
}
