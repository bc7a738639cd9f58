// Bytes on the port: writes and reads with their log lines, single bytes,
// SYN bursts, NMEA sentences, waits and progress.
#include <algorithm>
#include <cstdio>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextPortIo.h"
#include "drivers/norvik/link/CommLink.h"
#include "drivers/norvik/link/NorvikProtocol.h"
#include "platform/os/thread/sync.h"

using namespace nvk;

// The count is zeroed first, so callers can compare it after a failure too.
int CCommLink::Write(const uint8_t* bytes, uint32_t count, uint32_t* written) {
  *written = 0;
  if (!m_port || !m_port->IsOpen()) return kErrWrite;
  int rc = m_port->Write(bytes, count, written);
  if (rc != 0) return rc;
  // Logs what the port took, which may be less than was asked.
  DrvLogBytes("PC->DEVICE", bytes, *written);
  return 0;
}

// A result of 0 with no bytes is not an error: callers check the count and decide themselves
// whether to go on waiting.
int CCommLink::Read(uint8_t* buffer, uint32_t max, uint32_t* got, uint32_t waitMs) {
  *got = 0;
  if (!m_port || !m_port->IsOpen()) return kErrInfo;
  int rc = m_port->Read(buffer, max, got, waitMs);
  if (rc != 0) return rc;
  if (*got) DrvLogBytes("DEVICE->PC", buffer, *got);
  return 0;
}

int CCommLink::ReadByte(uint8_t& byte, uint32_t timeoutMs) {
  if (!m_port || !m_port->IsOpen()) return kErrNotConnected;
  const uint32_t start = plat::GetTickCount();
  for (;;) {
    // Unsigned subtraction keeps this right when the tick counter wraps.
    const uint32_t spent = plat::GetTickCount() - start;
    if (spent >= timeoutMs) return kErrTimeoutPart;
    uint32_t got = 0;
    // Each read gets only the time left, so empty reads cannot stretch the total timeout.
    int rc = Read(&byte, 1, &got, timeoutMs - spent);
    if (rc != 0) return rc;
    if (got == 1) return 0;
  }
}

int CCommLink::WaitAck(uint32_t timeoutMs) {
  uint8_t byte = 0;
  // The very next byte must be the ACK; another byte, a timeout and a port error all come back as
  // kErrCrc.
  return ReadByte(byte, timeoutMs) == 0 && byte == kAck ? 0 : kErrCrc;
}

int CCommLink::PutByte(uint8_t byte) {
  if (!m_port || !m_port->IsOpen()) return kErrNoPort;
  uint32_t written = 0;
  if (Write(&byte, 1, &written) != 0 || written != 1) {
    DrvLog("  WriteFile ERROR (PutByte)");
    return kErrWrite;
  }
  // The recorder's receive buffer needs a breather now and then.
  if (++m_putCount % 20 == 0) plat::Sleep(1);
  return 0;
}

int CCommLink::SendSync(int count) {
  Lock lock(m_lock);
  // A negative count becomes an empty burst, and 1024 is the most sent at once.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::clamp(count, 0, 1024)), kSyn);
  uint32_t written = 0;
  if (Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) != 0 || written != bytes.size()) {
    DrvLog("  Sync ERROR");
    return kErrWrite;
  }
  return 0;
}

int CCommLink::SendNmea(const std::string& body) { return SendNmeaSentence(m_port.get(), body); }

void CCommLink::Wait(uint32_t ms, int& result) {
  // Time is cut to whole steps of 20 ms: 50 gives two steps, and less than 20 does not wait at
  // all. The result is written only on a cancel, so an earlier code survives.
  for (uint32_t i = 0; i < ms / 20; ++i) {
    if (Progress(0, kProgressStep) == kDrvCancelled) {
      result = kDrvCancelled;
      return;
    }
    plat::Sleep(20);
  }
}

int CCommLink::Progress(int percent, int code) {
  // Loaded once, so a callback cleared by another thread between the test and the call does no
  // harm.
  DrvProgressCallback callback = m_callback.load();
  if (!callback) return 0;
  int answer = callback(std::min(percent, 100), code, code);
  // Other answers are passed back without being remembered.
  if (answer == kDrvCancelled) m_cancel = true;
  return answer;
}

int CCommLink::ProgressPercent(int64_t done, int64_t total) {
  // A total of 0 shows as 100 instead of dividing by zero. The product is 64-bit: 300000 of 327680
  // gives 91.
  return Progress(total == 0 ? 100 : static_cast<int>(done * 100 / total), kProgressStep);
}
