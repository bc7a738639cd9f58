#pragma once
// A K6Bt Bluetooth adapter on the master side of a pseudo-terminal: it takes
// the escape commands out of what the port writes (identify, keep-alive,
// speed), answers the identification when told to, and keeps the data bytes
// with doubled 0xA5 undone.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace mvtest {

class K6BtAdapterSim {
 public:
  enum class Answer { kFull, kTooShort, kNone };

  explicit K6BtAdapterSim(int masterFd, Answer answer = Answer::kFull) : m_fd(masterFd), m_answer(answer) {
    m_thread = std::thread([this] { Run(); });
  }
  ~K6BtAdapterSim() {
    m_stop = true;
    m_thread.join();
  }

  std::string Raw() const { return Locked(m_raw); }
  std::string Data() const { return Locked(m_data); }
  std::string Speeds() const { return Locked(m_speeds); }
  int Identifies() const { return m_identifies.load(); }
  int KeepAlives() const { return m_keepAlives.load(); }

 private:
  std::string Locked(const std::string& text) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return text;
  }
  void Run() {
    bool escape = false;
    while (!m_stop) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      unsigned char block[256];
      const ssize_t n = ::read(m_fd, block, sizeof block);
      for (ssize_t i = 0; i < n; ++i) escape = Take(block[i], escape);
    }
  }
  // One byte from the port; the result is whether an escape is open.
  bool Take(unsigned char byte, bool escape) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_raw.push_back(static_cast<char>(byte));
    if (!escape) {
      if (byte == 0xA5) return true;
      m_data.push_back(static_cast<char>(byte));
      return false;
    }
    if (byte == 0xA5) m_data.push_back(static_cast<char>(byte));
    else if (byte >= '0' && byte <= '6') m_speeds.push_back(static_cast<char>(byte));
    else if (byte == 0x11) ++m_keepAlives;
    else if (byte == 0x10) Identify();
    return false;
  }
  void Identify() {
    ++m_identifies;
    static const char kId[] = "\xA5\x00K6Bt";
    std::string answer(kId, 6);
    if (m_answer == Answer::kNone) return;
    if (m_answer == Answer::kFull) answer += "v1.2\r\n";  // the six bytes after it
    (void)!::write(m_fd, answer.data(), answer.size());
  }

  const int m_fd;
  const Answer m_answer;
  mutable std::mutex m_lock;
  std::string m_raw, m_data, m_speeds;
  std::atomic<int> m_identifies{0};
  std::atomic<int> m_keepAlives{0};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace mvtest
