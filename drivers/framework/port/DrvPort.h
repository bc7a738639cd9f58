#pragma once
// A serial port of a driver library, by the handheld's port text
// "COM1:19200,N,8,1,---" (or just "COM1:19200"), on termios. The port name
// maps to a host device through the registry (HKLM "SOFTWARE\Skarvel\Ports",
// value "COM1"); without an entry COMn is /dev/ttyS(n-1). Reads wait a bounded
// time, so a thread that uses the port always comes back to its run flag.
//
// A port made without a buffer size has a "Serial" reader thread from its
// first open to its close, and its reads take what the thread collected; a
// read that finds nothing collected waits on the line itself, so an answer
// reaches it with one thread woken, not two. The port's line (handle,
// settings) is changed only while the reader is held.
//
// Shared state: bytes are taken off the line (and the line's error counters
// read) only under m_lineLock, the reader's together with its queueing, so a
// read never passes bytes the reader took earlier. While reads wait on the
// line themselves the reader stays off it (atomics), so a byte wakes one thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "drivers/framework/port/CommErrorReport.h"

class CK6BtAdapter;
class CK6BtPresence;
class CDrvReceiveQueue;
class CDrvSerialThread;

// Open results the callers see.
inline constexpr int kPortSetStateFailed = -2;
inline constexpr int kPortInUse = -4;
inline constexpr int kPortOpenFailed = -5;
inline constexpr int kPortIoError = -6;
inline constexpr int kPortNotOpen = -7;

// A port named "KBT" plus the COM number is the line of that COM port behind
// a K6Bt Bluetooth adapter: the adapter's speed is set and it is detected at
// open, and while it is present data bytes 0xA5 go out doubled.
class CDrvPort {
 public:
  // bufferSize 0: reads go through the reader thread's queue; a positive
  // size: the caller reads the line itself (no thread).
  explicit CDrvPort(int bufferSize = 0);
  ~CDrvPort();
  CDrvPort(const CDrvPort&) = delete;
  CDrvPort& operator=(const CDrvPort&) = delete;

  // Opens (or reopens) the port with the text; 0 or a negative code, logged.
  int Open(const std::wstring& portText);
  void Close();
  bool IsOpen() const { return m_fd.load() >= 0; }
  bool IsThreaded() const { return m_queue != nullptr; }
  const std::wstring& GetPortText() const { return m_portText; }

  // Writes everything or fails; written receives what went out.
  int Write(const void* data, uint32_t length, uint32_t* written);
  // Waits up to timeoutMs for input, then takes what is waiting (up to max).
  // 0 with got 0 when nothing came; negative when the line is gone.
  int Read(void* buffer, uint32_t max, uint32_t* got, uint32_t timeoutMs);
  // The line itself, as Read: a polled port's read.
  int ReadLine(void* buffer, uint32_t max, uint32_t* got, uint32_t timeoutMs);
  // The reader thread's pass: waits up to waitMs for the line, then queues
  // up to room bytes of it. 0; 1 when a read waits on the line itself or did
  // within waitMs (the reader keeps off it); negative when the line is gone.
  int QueueLine(CDrvReceiveQueue& queue, uint32_t room, uint32_t waitMs);
  // Reopens at another rate, all else unchanged; oldBaud receives the old one.
  int ChangeSerialSpeed(int baud, int* oldBaud);
  bool IsAdapterPort() const { return m_adapterPort; }
  // The keep-alive of the adapter behind a "KBT" port; its presence.
  bool PollAdapter();

 private:
  class CLine;
  int OpenLine(const std::wstring& portText);
  void CloseLine();
  // Holds the reader off the line, or lets it (first time: creates it) read.
  void HoldReader();
  void StartReader();
  void StopReader();
  int ApplySettings(int baud, const std::wstring& rest);
  int LineToQueue(CDrvReceiveQueue& queue, uint32_t room, uint32_t waitMs);
  int WriteRaw(const uint8_t* data, uint32_t length, uint32_t* written);
  void ReportLineErrors();

  std::atomic<int> m_fd{-1};
  std::wstring m_portText;
  bool m_adapterPort = false;
  int m_baud = 0;
  std::unique_ptr<CLine> m_line;
  std::unique_ptr<CK6BtAdapter> m_adapter;
  CCommErrorReport m_errors;
  uint32_t m_errorCounts[4] = {};
  bool m_countsKnown = false;  // the counters before this open are not this line's errors
  bool m_noCounters = false;   // the open line keeps no error counters (a pseudo-terminal)
  std::mutex m_lineLock;
  // A read waiting on the line, and when the last one ended (steady clock, ns).
  std::atomic<bool> m_readerWaits{false};
  std::atomic<int64_t> m_lastLineRead{0};
  std::unique_ptr<CDrvReceiveQueue> m_queue;
  std::unique_ptr<CDrvSerialThread> m_reader;
};

// The library's adapter state, shared by all its ports; it logs into the library's log.
CK6BtPresence& DrvK6BtPresence();
// The port settings after the rate (",N,8,1,..."): parity, data bits and stop
// bits into termios flags; false for a value the line cannot take.
bool ParseLineSettings(const std::wstring& rest, uint32_t& cflag);

// The host device of a port name ("COM1:" or "COM1"); empty when unknown.
std::string ResolveDrvPortDevice(const std::wstring& portName);
// Splits a port text into name (with ':') and rate; false without ':'.
bool SplitPortText(const std::wstring& portText, std::wstring& name, int& baud, std::wstring& rest);
// The port text of the wizard's interface and rate: "COM1" and "19200" give "COM1:19200".
std::wstring PortText(const std::wstring& intf, const std::wstring& rate);
