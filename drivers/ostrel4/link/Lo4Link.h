#pragma once
// The serial link to an LO4 logger: the port, the SYN/ACK sync that wakes the
// logger, the one-byte commands and the fixed-length blocks closed by the
// block CRC-8, and the keep-awake worker that syncs about once a second
// between transfers.
//
// Threads: the exports run on the caller's thread; the worker syncs only
// while it holds the sync lock and only after reading the keep-awake flag
// under that lock. KeepAwakeOff clears the flag and then takes the sync lock
// once, so when it returns no sync runs and none starts until KeepAwakeOn.
// Everything else of the link (port, buffers, CRC, callback) belongs to the
// caller's thread, which touches the port only while keep-awake is off. The
// worker's results cross as atomics: the status and the "list is stale" mark.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lo4 {

using ProgressCallback = int (*)(int percent, int code, int code2);

// Results of the link.
inline constexpr int kPortTimeouts = -1, kPortSettings = -2, kPortOpenError = -3, kPortInUse = -4,
                     kPortMissing = -5, kNoPort = -7, kNotWritten = -8, kNoSync = -9, kCancelled = -11,
                     kBadBlock = -12, kBlockStopped = -13, kNoBlock = -14, kPortMask = -19, kNoBuffer = -1000;

inline constexpr uint8_t kSyn = 0x16, kAck = 0x06, kStx = 0x02;
inline constexpr int kTransferBufferSize = 65536;

class CLo4Link {
 public:
  CLo4Link();
  ~CLo4Link();
  CLo4Link(const CLo4Link&) = delete;
  CLo4Link& operator=(const CLo4Link&) = delete;

  // The port: opened, or given new settings when it is the open one.
  int PortOpen(const std::wstring& name, int rate);
  int PortClose();
  bool IsOpen() const { return m_fd >= 0; }

  int BytesWaiting();
  void WaitForBytes(int ms);
  int PutByte(uint8_t byte);
  // Single reads 1 ms apart until a byte comes: the byte, or -1 when the
  // port fails or nothing comes within a second (a line pulled mid-answer).
  int ReadByte();
  int SendSync(int count);
  // Sends a SYN every 10 ms until an ACK comes or ms have passed.
  int KeepAwake(int ms, bool withProgress);
  int WaitAck(int ms);
  int SendCommand(uint8_t command);
  int WriteBlock(const uint8_t* data, int n, bool withProgress);
  // n bytes and their CRC into the transfer buffer; n or a negative code.
  int ReadBlock(int n, int base, int total, bool withProgress);
  const uint8_t* Transfer() const { return m_transfer.data(); }
  uint8_t* Transfer() { return m_transfer.data(); }

  void SetProgress(ProgressCallback callback) { m_callback = callback; }
  int Progress(int percent, int code) const;

  // The keep-awake worker, started once; stopped when the library stops.
  void StartWorker();
  void StopWorker();
  void KeepAwakeOn() { m_keepAwake.store(true); }
  void KeepAwakeOff();
  int GetStatus() const { return m_status.load(); }
  void SetStatus(int status) { m_status.store(status); }
  // True once after a failed sync of the worker.
  bool TakeListStale() { return m_listStale.exchange(false); }

 private:
  int ApplySettings(int rate);
  void WorkerLoop();

  int m_fd = -1;
  std::wstring m_portName;
  std::vector<uint8_t> m_transfer;
  ProgressCallback m_callback = nullptr;

  std::thread m_worker;
  std::mutex m_syncLock;
  std::mutex m_waitLock;
  std::condition_variable m_wake;
  std::atomic<bool> m_keepAwake{false};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_listStale{false};
  std::atomic<int> m_status{kNoSync};
};

}  // namespace lo4
