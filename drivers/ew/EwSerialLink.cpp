/*
 * Moves raw bytes between a recorder and the PC over one owned port, and checks what arrives.
 * Fixed-length and XMODEM reads share a loop that gathers pieces until the count is reached, the
 * line falls silent, a read fails or the transfer is cancelled. Opening a port drops the one held
 * before, and a failed open leaves neither port nor text behind.
 */
#include "drivers/ew/EwSerialLink.h"

#include <algorithm>
#include <cwctype>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "platform/os/thread/sync.h"

CEwSerialLink::CEwSerialLink() = default;
CEwSerialLink::~CEwSerialLink() = default;

bool CEwSerialLink::IsOpen() const { return m_port && m_port->IsOpen(); }

bool CEwSerialLink::SamePort(const std::wstring& text) const {
  if (!IsOpen() || text.size() != m_portText.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::towupper(text[i]) != std::towupper(m_portText[i])) return false;
  return true;
}

int CEwSerialLink::OpenPort(const std::wstring& text) {
  ClosePort();
  m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s]", DrvLogNarrow(text).c_str());
  if (const int rc = m_port->Open(text); rc != 0) {
    ClosePort();
    return rc;
  }
  m_portText = text;
  return 0;
}

void CEwSerialLink::ClosePort() {
  if (m_port) m_port->Close();
  m_port.reset();
  m_portText.clear();
}

int CEwSerialLink::Write(const void* bytes, uint32_t count) {
  if (!IsOpen()) return kPortNotOpen;
  uint32_t written = 0;
  return m_port->Write(bytes, count, &written);
}

int CEwSerialLink::ReadSome(uint8_t* buffer, uint32_t max, uint32_t waitMs) {
  if (!IsOpen()) return -1;
  uint32_t got = 0;
  if (m_port->Read(buffer, max, &got, waitMs) < 0) return -1;
  return static_cast<int>(got);
}

bool CEwSerialLink::ReadUpTo(uint8_t* buffer, int count, uint32_t timeoutMs, int& got, bool endOnSignal) {
  got = 0;
  // Restarts with every piece that arrives, so timeoutMs limits the silence and not the whole
  // read: a slow block may take far longer.
  uint32_t last = EwTicks();
  while (got < count && !Cancelled()) {
    const int n = ReadSome(buffer + got, static_cast<uint32_t>(count - got), 10);
    if (n < 0) break;
    if (n > 0) last = EwTicks();
    got += n;
    // Only the first byte is tested: inside a block 0x04 or 0x18 may be plain data.
    if (endOnSignal && got > 0 && (buffer[0] == kEwEot || buffer[0] == kEwCan)) break;
    if (n == 0 && EwTicks() - last > timeoutMs) break;
  }
  DrvLog("DEVICE->PC(BIN): %s", DrvHexDump(buffer, static_cast<size_t>(got)).c_str());
  return got == count;
}

bool EwXmodemBlockGood(const uint8_t* block, uint8_t number, uint8_t& sum) {
  sum = 0;
  // Bytes 3 to 130 are the data; the cast keeps the sum modulo 256, so 250 + 10 gives 4.
  for (int i = 3; i < 131; ++i) sum = static_cast<uint8_t>(sum + block[i]);
  return block[0] == kEwSoh && block[1] == number && block[131] == sum;
}

// "B0123" gives 2000 + 123 = 2123. Text that is too short, has another letter or lacks four final
// digits gives 0.
uint16_t EwSerialNumber(const std::wstring& serial) {
  if (serial.size() < 5) return 0;
  int offset = 0;
  switch (std::towupper(serial[serial.size() - 5])) {
    case L'A': offset = 0; break;
    case L'B': offset = 2000; break;
    case L'C': offset = 6000; break;
    case L'D': offset = 9000; break;
    case L'F': offset = 5000; break;
    default: return 0;
  }
  int value = 0;
  for (size_t i = serial.size() - 4; i < serial.size(); ++i) {
    if (!std::iswdigit(serial[i])) return 0;
    value = value * 10 + (serial[i] - L'0');
  }
  return static_cast<uint16_t>(value + offset);
}

uint32_t EwTicks() { return plat::GetTickCount(); }
