#pragma once
// A serial line between two pseudo-terminals: what one side writes reaches the
// other no sooner than the line could carry it (10 bits a byte, start and stop
// bits included), each direction on its own, at the rate the host's side of
// the line is set to now (a driver that changes speed is timed at its speed).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class CLineRelay {
 public:
  CLineRelay(int hostFd, int deviceFd);
  ~CLineRelay();
  CLineRelay(const CLineRelay&) = delete;
  CLineRelay& operator=(const CLineRelay&) = delete;

  // Bytes carried towards the device and towards the host since the last reset.
  uint64_t ToDevice() const { return m_toDevice; }
  uint64_t ToHost() const { return m_toHost; }
  // Seconds the line carried bytes since the last reset, both directions
  // added: the recorders answer only after a request or an acknowledgement.
  double LineSeconds() const;
  void ResetCounts();

 private:
  void Carry(int from, int to, std::atomic<uint64_t>& count, std::atomic<int64_t>& busyNs);
  // The byte time at the host's rate, which the device's side follows as a cable would.
  int64_t ByteNanoseconds();

  int m_hostFd;
  int m_deviceFd;
  std::mutex m_rateLock;
  int m_rate = 0;
  std::atomic<bool> m_run{true};
  std::atomic<uint64_t> m_toDevice{0};
  std::atomic<uint64_t> m_toHost{0};
  std::atomic<int64_t> m_downNs{0};
  std::atomic<int64_t> m_upNs{0};
  std::thread m_down;
  std::thread m_up;
};
