#pragma once
// An EW A, B or C barograph on the master side of a pty: its terminal menu
// (main menu, trace table, printed listing, the serial number by XMODEM,
// delete, off), with faults a test can switch on.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tools/recorder-sim/brixa/BrixaTrace.h"

class CBrixaSimulator {
 public:
  struct Options {
    std::string serial = "20513B0417";
    bool silent = false;          // answers nothing
    bool badBlocks = false;       // every XMODEM block with a wrong sum
    bool noSerialRecord = false;  // a good block without the serial record
    int cutListingAfter = -1;     // lines of a listing before it stops short
    int hangupAfter = -1;         // lines of a listing before the line is closed
    std::string tableRows;        // replaces the rows of the trace table
    std::string insertLine;       // printed after the listing's header lines
  };

  explicit CBrixaSimulator(const Options& options);
  ~CBrixaSimulator();

  void AddTrace(const CBrixaSimTrace& trace) { m_traces.push_back(trace); }
  // Serves on the master side of a pty until Stop or until the line closes.
  void Start(int fd);
  void Stop();
  void Serve(int fd);

  int Traces() const { return m_count.load(); }
  int Listings() const { return m_listings.load(); }
  int Cancels() const { return m_cancels.load(); }
  bool SwitchedOff() const { return m_off.load(); }

 private:
  enum State { kMenu, kNumber, kAskPrint, kAskShort, kXmodem, kDelete };
  void Handle(uint8_t byte);
  void Number();
  void Send(const std::string& text);
  void SendListing(const CBrixaSimTrace& trace);
  void SendBlock();

  Options m_options;
  std::vector<CBrixaSimTrace> m_traces;
  std::thread m_thread;
  // Set until Stop: a Stop before the serving thread has begun still ends it.
  std::atomic<bool> m_run{true};
  std::atomic<int> m_count{0}, m_listings{0}, m_cancels{0};
  std::atomic<bool> m_off{false};
  int m_fd = -1;
  bool m_hungUp = false;
  State m_state = kMenu;
  char m_command = 0;
  std::string m_digits;
  int m_trace = -1;
};
