#pragma once
// A pseudo-terminal pair for a port test: the library opens the slave by a
// port name ("COM5:") mapped in the registry; the test or a simulator holds
// the master.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"

namespace mvtest {

class PtyPair {
 public:
  PtyPair() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
    m_slave = ptsname(m_master);
    // Holding the slave open keeps the master readable until the test closes it.
    m_keep = open(m_slave.c_str(), O_RDWR | O_NOCTTY);
  }
  ~PtyPair() {
    CloseMaster();
    if (m_keep >= 0) close(m_keep);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int Master() const { return m_master; }
  const std::string& SlavePath() const { return m_slave; }
  void CloseMaster() {
    if (m_master >= 0) close(m_master);
    m_master = -1;
  }
  // The master is closed by someone else (a simulator pulling the line).
  void ReleaseMaster() { m_master = -1; }
  // Maps the port name ("COM5") to the slave for the libraries.
  bool MapAs(const std::wstring& portName) const {
    plat::RegKey key;
    return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == 0 &&
           key.SetString(portName, plat::Utf8ToWide(m_slave)) == 0;
  }
  // Reads what arrives within the wait (ms) for the first byte.
  std::string ReadMaster(int waitMs) const {
    std::string out;
    struct pollfd p {m_master, POLLIN, 0};
    while (poll(&p, 1, out.empty() ? waitMs : 50) > 0) {
      char buf[256];
      ssize_t n = read(m_master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, size_t(n));
    }
    return out;
  }

 private:
  int m_master = -1;
  int m_keep = -1;
  std::string m_slave;
};

}  // namespace mvtest
