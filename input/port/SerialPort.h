#pragma once
// A serial line of this host (a USB receiver, a Bluetooth serial device or a
// pseudo-terminal) opened through termios. A threaded port (buffer size 0 or
// less) has its own "Serial" thread filling a bounded receive queue; a polled
// port reads the device when its user reads.
//
// Closing parks the port's thread (disabled) rather than ending it; it ends
// with the port unless taken for the next one.
//
// A device that was closed is opened again only 1000 ms after its close. A
// line that hung up (the receiver was unplugged) is opened anew on the next
// Open even when the port name is the same.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "input/port/Port.h"
#include "input/port/PortText.h"

class CRingBuffer;
class CSerialThread;

class CSerialPort : public CPort {
 public:
  static constexpr int32_t kQueueSize = 50000;
  static constexpr int kReadBlock = 2048;
  static constexpr int kFullQueueWaitMs = 5;
  static constexpr int kRfcommConnectMs = 8000;

  explicit CSerialPort(int bufferSize);
  ~CSerialPort() override;

  int Open(const std::wstring& desc, int mode) override;
  int Close() override;
  bool IsSamePort(const std::wstring& desc) override;
  bool IsOpen() override { return m_fd.load() >= 0; }
  int Read(uint8_t* buffer, int size, int& count) override;
  int Write(const uint8_t* data, int length, int& written) override;

  void DiscardInput();
  void PurgeOutput();
  void SetReaderEnabled(bool on);
  uint32_t GetLastCloseTick() const { return m_lastCloseTick; }
  void SetLastCloseTick(uint32_t tick) { m_lastCloseTick = tick; }
  // Bytes waiting in the driver and in the receive queue at the last read pass.
  int32_t GetDriverQueued() const { return m_driverQueued.load(); }
  int32_t GetQueueFill() const { return m_queueFill.load(); }
  // Bytes in the receive queue now.
  int32_t GetQueued() const;
  int32_t GetQueueCapacity() const { return m_queueCapacity; }
  // Why the last Open failed, for the user ("COM1: is /dev/ttyUSB0: no such device").
  std::wstring GetOpenError() const { return m_openError; }
  bool HasLineFailed() const { return m_lineFailed.load(); }

  // The parked "Serial" thread of this closed port, for the next port of its
  // owner; null when there is none or it did not stop reading in time.
  std::unique_ptr<CSerialThread> TakeThread();
  // A parked thread serves this port from its next Open (dropped when the
  // port has one already).
  void GiveThread(std::unique_ptr<CSerialThread> thread);

  // The longest a write may wait for a stalled line: a base plus a time per byte.
  static void SetWriteTimeLimit(uint32_t baseMs, uint32_t perByteMs);

 private:
  friend class CSerialThread;
  int OpenDevice(const SPortText& desc);
  int OpenRfcommDevice(const std::string& device, const std::wstring& described);
  bool ReserveQueue();
  // One read of the device into the queue; false when the line failed. A
  // wait for data also ends when interruptFd (an event descriptor) is signalled.
  bool ReadIntoQueue(int timeoutMs, int interruptFd = -1);

  const bool m_threaded;
  std::atomic<int> m_fd{-1};
  std::unique_ptr<CRingBuffer> m_queue;
  int32_t m_queueCapacity = 0;
  std::atomic<int32_t> m_driverQueued{0};
  std::atomic<int32_t> m_queueFill{0};
  std::atomic<bool> m_lineFailed{false};
  uint32_t m_lastCloseTick;
  std::unique_ptr<CSerialThread> m_thread;
  std::wstring m_openError;
};
