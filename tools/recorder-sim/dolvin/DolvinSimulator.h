#pragma once
// An EW D recorder on the master side of a pty: its framed commands (RID,
// TAS, LST, GTP/STP/CTP, GPI/SPI, SRC, GRC, CLR, OFF) and the trace
// download by XMODEM, with faults a test can switch on.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/recorder-sim/dolvin/DolvinImage.h"

class CDolvinSimulator {
 public:
  struct Options {
    std::string deviceText = "EWR-D 20513D0417";
    bool silent = false;
    int badBlock = -1;          // this block (from 0) always with a wrong sum
    bool noEot = false;         // nothing after the last block
    bool endlessBlocks = false; // good blocks after the last, without end
    int hangupAfterBlocks = -1; // the line closed after this many blocks
    int listCount = -1;         // the count LST answers, when not -1
  };

  explicit CDolvinSimulator(const Options& options);
  ~CDolvinSimulator();

  void AddTrace(const CDolvinSimTrace& trace) { m_traces.push_back(trace); }
  void Start(int fd);
  void Stop();
  void Serve(int fd);

  int Traces() const { return m_count.load(); }
  bool SwitchedOff() const { return m_off.load(); }
  int ClockSets() const { return m_clockSets.load(); }
  // The declaration as the host last wrote it; read while not serving.
  std::string PointHex(int slot) const;
  std::string PilotData() const;

  static constexpr int kAreaStart = 100;

 private:
  enum State { kCommand, kList, kPilot, kXmodemWait, kXmodem, kXmodemEot };
  void Handle(uint8_t byte);
  void Command(const std::string& name, const std::string& parameter);
  void Send(const std::string& text);
  void SendBlock();
  std::string Entry(size_t index) const;

  Options m_options;
  std::vector<CDolvinSimTrace> m_traces;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true}, m_off{false};
  std::atomic<int> m_count{0}, m_clockSets{0};
  int m_fd = -1;
  bool m_hungUp = false;
  State m_state = kCommand;
  std::string m_frame;
  size_t m_next = 0;
  std::vector<uint8_t> m_download;
  int m_block = 0, m_blocksSent = 0;
  mutable std::mutex m_lock;  // the declaration: the serving thread writes, the test reads
  std::string m_points[6];
  std::string m_pilot = std::string(58, ' ');
};
