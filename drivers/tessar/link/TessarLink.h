#pragma once
// The device's protocol object: it holds the link thread, started when the
// link is made and stopped when it is released.
#include <memory>
#include <string>

#include "drivers/tessar/link/TesDevThread.h"

namespace tessar {

class CTessarLink {
 public:
  CTessarLink();
  ~CTessarLink();
  CTessarLink(const CTessarLink&) = delete;
  CTessarLink& operator=(const CTessarLink&) = delete;

  int Open(const CTesDevThread::Settings& settings);
  int Close();
  int ShutDown();
  int ReadWaypoints() { return Run(cmdReadWaypoints); }
  int WriteWaypoints() { return Run(cmdWriteWaypoints); }
  int ReadRoutes() { return Run(cmdReadRoutes); }
  int WriteRoutes() { return Run(cmdWriteRoutes); }
  int ReadTracks() { return Run(cmdReadTracks); }
  int WriteTracks() { return Run(cmdWriteTracks); }
  // Closes the connection and stops the thread.
  void Release();

  CTesDevThread* Thread() const { return m_thread.get(); }

 private:
  int Run(Command command, uint32_t timeoutMs = 5000);

  std::unique_ptr<CTesDevThread> m_thread;
};

}  // namespace tessar
