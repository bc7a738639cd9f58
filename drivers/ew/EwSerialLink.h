#pragma once
// The serial side both EW recorders share: the port, the progress callback
// with its cancel flag, raw writes, fixed-length reads for XMODEM blocks, and
// the checks and numbers both read off the recorder.
#include <cstdint>
#include <memory>
#include <string>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/text/LinkProgress.h"

class CDrvPort;

inline constexpr uint8_t kEwSoh = 0x01, kEwEot = 0x04, kEwAck = 0x06, kEwNak = 0x15, kEwCan = 0x18;
inline constexpr int kEwXmodemBlock = 132;

class CEwSerialLink : public CLinkProgress {
 public:
  CEwSerialLink();
  ~CEwSerialLink();
  CEwSerialLink(const CEwSerialLink&) = delete;
  CEwSerialLink& operator=(const CEwSerialLink&) = delete;

  bool IsOpen() const;
  const std::wstring& PortText() const { return m_portText; }
  bool SamePort(const std::wstring& text) const;
  // Creates and opens the port; a port error leaves it closed.
  int OpenPort(const std::wstring& text);
  void ClosePort();
  // 0 or the port's error.
  int Write(const void* bytes, uint32_t count);
  int WriteByte(uint8_t byte) { return Write(&byte, 1); }
  // Takes what the port holds, waiting up to waitMs for a first byte; the
  // count, or -1 when the line is gone or no port is open.
  int ReadSome(uint8_t* buffer, uint32_t max, uint32_t waitMs);
  // Exactly count bytes into buffer, each within timeoutMs of the last; false
  // on a time-out, a cancel or a lost line. Logged as a hex dump.
  bool ReadBytes(uint8_t* buffer, int count, uint32_t timeoutMs, int& got) {
    return ReadUpTo(buffer, count, timeoutMs, got, false);
  }
  // An XMODEM block as ReadBytes, or the sender's EOT or CAN alone: after
  // those it sends nothing until answered, so the read ends at once.
  bool ReadXmodemBlock(uint8_t* block, uint32_t timeoutMs, int& got) {
    return ReadUpTo(block, kEwXmodemBlock, timeoutMs, got, true);
  }

 private:
  bool ReadUpTo(uint8_t* buffer, int count, uint32_t timeoutMs, int& got, bool endOnSignal);

  std::unique_ptr<CDrvPort> m_port;
  std::wstring m_portText;
};

// An XMODEM block of 132 bytes: SOH, the block number, its complement (not
// checked), 128 data bytes and their 8-bit sum. sum receives the computed one.
bool EwXmodemBlockGood(const uint8_t* block, uint8_t number, uint8_t& sum);
// The serial number of the IGC short names: the last four digits of the
// serial text plus a thousands offset chosen by the model letter before them.
uint16_t EwSerialNumber(const std::wstring& serialText);
// Milliseconds since an arbitrary start; for time-outs.
uint32_t EwTicks();
