/*
 * Runs each request as a command on the link thread and returns its result. Open, Close and
 * ShutDown call Cancel on the thread before they issue their command. After Release the thread is
 * gone and requests return kErrNoThread.
 */
#include "drivers/tessar/link/TessarLink.h"

namespace tessar {

CTessarLink::CTessarLink() : m_thread(std::make_unique<CTesDevThread>()) { m_thread->Start(); }

CTessarLink::~CTessarLink() { Release(); }

int CTessarLink::Run(Command command, uint32_t timeoutMs) {
  return m_thread ? m_thread->DoCommand(command, timeoutMs) : kErrNoThread;
}

int CTessarLink::Open(const CTesDevThread::Settings& settings) {
  if (!m_thread) return kErrNoThread;
  m_thread->Cancel();
  m_thread->SetSettings(settings);
  return Run(cmdOpen, 20000);
}

int CTessarLink::Close() {
  if (!m_thread) return kErrNoThread;
  m_thread->Cancel();
  return Run(cmdClose);
}

int CTessarLink::ShutDown() {
  if (!m_thread) return kErrNoThread;
  m_thread->Cancel();
  return Run(cmdShutDown);
}

void CTessarLink::Release() {
  if (!m_thread) return;
  // The close runs as a command on the thread, so it must come before Stop.
  Close();
  m_thread->Stop();
  m_thread.reset();
}

}  // namespace tessar
