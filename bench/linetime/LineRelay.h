#pragma once
// A serial line between the host's pseudo-terminal and the device's line (a
// socket, or a pseudo-terminal too): what one side writes reaches the
// other no sooner than the line could carry it (10 bits a byte, start and stop
// bits included), each direction on its own, at the rate the host's side of
// the line is set to now (a driver that changes speed is timed at its speed).
// It also tells where a phase's time went: on the line, waiting for one side
// to answer, or late in the relay itself.
#include <atomic>
#include <chrono>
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

  // Since the last reset: seconds from a delivery to one side until the next
  // byte from either side reached the relay while it was that side's turn
  // (the host's or the device's own time), and seconds pieces were handed
  // over after the line would have delivered them.
  struct SIdle {
    double host = 0, device = 0, late = 0;
  };
  SIdle Idle();

 private:
  using Clock = std::chrono::steady_clock;
  void Carry(int from, int to, bool toDevice);
  // The byte time at the host's rate, which the device's side follows as a cable would.
  int64_t ByteNanoseconds();
  // A read of a side: the time since the last delivery is that of the side it went to.
  void NoteRead(Clock::time_point at);
  // A piece handed over, late by what the relay added; last: the side's turn begins.
  void NoteDelivery(Clock::time_point at, Clock::duration late, bool toDevice, bool last);

  int m_hostFd;
  int m_deviceFd;
  std::mutex m_rateLock;
  int m_rate = 0;
  std::atomic<bool> m_run{true};
  std::atomic<uint64_t> m_toDevice{0};
  std::atomic<uint64_t> m_toHost{0};
  std::atomic<int64_t> m_downNs{0};
  std::atomic<int64_t> m_upNs{0};
  // The idle split, under m_idleLock.
  std::mutex m_idleLock;
  Clock::time_point m_lastDelivery{};
  bool m_lastToDevice = false;
  bool m_turnOpen = false;
  SIdle m_idle;
  std::thread m_down;
  std::thread m_up;
};
