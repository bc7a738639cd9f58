#pragma once
// The simulator's line: a pseudo-terminal whose slave side the simulator holds
// open itself, so that a host closing its port (between sessions, or the
// driver reopening it behind a variometer) does not end the line.
#include <string>

class CSimLine {
 public:
  CSimLine() = default;
  ~CSimLine();
  CSimLine(const CSimLine&) = delete;
  CSimLine& operator=(const CSimLine&) = delete;

  // False with the reason in error when the pty cannot be made.
  bool Open(std::string& error);
  int Master() const { return m_master; }
  // The device a host opens.
  const std::string& SlavePath() const { return m_slave; }

 private:
  int m_master = -1;
  int m_held = -1;
  std::string m_slave;
};
