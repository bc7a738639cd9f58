#pragma once
// A pseudo-terminal for port tests: the test plays the device on the master
// side; the port under test opens the slave by its path.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace mvtest {

class PtyPair {
 public:
  PtyPair() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) == 0) m_slave = name;
    // Raw from the start, so nothing the device sends is echoed back to it.
    const int fd = ::open(name, O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    m_held = fd;
  }
  ~PtyPair() {
    if (m_master >= 0) ::close(m_master);
    if (m_held >= 0) ::close(m_held);
  }
  const std::string& SlavePath() const { return m_slave; }
  // For a device simulator that plays the master side itself.
  int Master() const { return m_master; }
  std::wstring PortText(const std::wstring& rest = L"4800,N,8,1") const {
    return std::wstring(m_slave.begin(), m_slave.end()) + L":" + rest;
  }
  void Send(const std::string& bytes) const {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::write(m_master, bytes.data() + sent, bytes.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // What the port wrote, waiting until `until` holds for it (at most 10 s).
  std::string Receive(const std::function<bool(const std::string&)>& until) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!until(m_received) && std::chrono::steady_clock::now() < end) {
      pollfd p{m_master, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        char block[512];
        const ssize_t n = ::read(m_master, block, sizeof block);
        if (n > 0) m_received.append(block, static_cast<size_t>(n));
      }
    }
    return m_received;
  }

 private:
  int m_master = -1;
  int m_held = -1;
  std::string m_slave;
  std::string m_received;
};

// Repeats step until done holds, at most limitSeconds: for work another thread delivers.
inline bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step = [] {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}, int limitSeconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
  }
  return true;
}

}  // namespace mvtest
