#pragma once
// The "Serial" reader of a driver library's port: it moves what the line
// brings into the port's receive queue while the protocol thread is busy
// elsewhere, so the device's bytes wait in the library, not in a small
// system buffer that may drop them.
#include "drivers/framework/thread/StepTimer.h"

class CDrvPort;
class CDrvReceiveQueue;

class CDrvSerialThread : public CDrvWorkerThread {
 public:
  // An idle line costs one wait of this long per pass.
  static constexpr uint32_t kIdleMs = 10;
  static constexpr uint32_t kPassBytes = 2048;

  CDrvSerialThread(CDrvPort& port, CDrvReceiveQueue& queue);
  ~CDrvSerialThread() override;

 protected:
  void DrvStep() override;

 private:
  CDrvPort& m_port;
  CDrvReceiveQueue& m_queue;
};
