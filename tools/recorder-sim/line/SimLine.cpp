#include "tools/recorder-sim/line/SimLine.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CSimLine::~CSimLine() {
  if (m_held >= 0) close(m_held);
  if (m_master >= 0) close(m_master);
}

bool CSimLine::Open(std::string& error) {
  m_master = posix_openpt(O_RDWR | O_NOCTTY);
  const char* slave = m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 ? ptsname(m_master) : nullptr;
  if (slave) m_held = open(slave, O_RDWR | O_NOCTTY);
  if (m_held < 0) {
    error = std::strerror(errno);
    return false;
  }
  m_slave = slave;
  // Raw until a host sets its own mode: no echo of the answers back as commands.
  termios tio{};
  if (tcgetattr(m_held, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(m_held, TCSANOW, &tio);
  }
  return true;
}
