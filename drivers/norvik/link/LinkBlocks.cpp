// The sync handshake, commands and CRC-closed blocks.
#include <algorithm>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/norvik/link/CommLink.h"
#include "drivers/norvik/link/NorvikProtocol.h"
#include "platform/os/thread/sync.h"

using namespace nvk;

int CCommLink::KeepAwake(uint32_t timeoutMs, bool withProgress) {
  Lock lock(m_lock);
  const uint32_t start = plat::GetTickCount();
  while (plat::GetTickCount() - start < timeoutMs) {
    SendSync(1);
    const uint32_t window = std::min<uint32_t>(timeoutMs, 800);
    const uint32_t listen = plat::GetTickCount();
    for (uint32_t spent = 0; spent < window; spent = plat::GetTickCount() - listen) {
      uint8_t buffer[1024];
      uint32_t got = 0;
      if (Read(buffer, sizeof buffer, &got, std::min<uint32_t>(window - spent, 50)) != 0) break;
      if (std::find(buffer, buffer + got, kAck) != buffer + got) return 0;
      if (withProgress) {
        int answer = Progress(0, kProgressStep);
        if (answer != 0) return answer;
      }
    }
    plat::Sleep(10);
  }
  return kErrNotConnected;
}

int CCommLink::SendCommand(uint8_t command) {
  Lock lock(m_lock);
  if (KeepAwake(500, false) != 0) return kErrNotConnected;
  // The recorder's answers to the sync end within this pause; what waits then is stale.
  plat::Sleep(50);
  uint8_t stale[256];
  for (uint32_t got = 1; got != 0;) {
    if (Read(stale, sizeof stale, &got, 0) != 0) break;
  }
  PutByte(kStx);
  PutByte(command);
  return 0;
}

int CCommLink::ReadBlock(int n, int64_t base, int64_t total, bool withProgress, uint32_t timeoutMs) {
  Lock lock(m_lock);
  m_blockReceived = 0;
  if (!m_port || !m_port->IsOpen()) return kErrNoPort;
  if (n < 0) return kErrNoBuffer;
  try {
    m_block.assign(static_cast<size_t>(n) + 10, 0);
  } catch (const std::bad_alloc&) {
    return kErrNoBuffer;
  }
  const int64_t shown = total ? total : n;
  const int wanted = n + 1;
  uint32_t start = plat::GetTickCount();
  uint32_t limit = timeoutMs;
  while (m_blockReceived < wanted) {
    const uint32_t spent = plat::GetTickCount() - start;
    if (spent >= limit) return m_blockReceived ? kErrTimeoutPart : kErrNoAnswer;
    uint32_t got = 0;
    int rc = Read(m_block.data() + m_blockReceived, static_cast<uint32_t>(wanted - m_blockReceived), &got,
                  std::min<uint32_t>(limit - spent, 5));
    if (rc != 0) return m_blockReceived ? kErrTimeoutPart : kErrNoAnswer;
    if (got) {
      m_blockReceived += static_cast<int>(got);
      start = plat::GetTickCount();
      limit = timeoutMs / 5;
    }
    if (withProgress && ProgressPercent(base + std::min(m_blockReceived, n), shown) == kDrvCancelled) {
      DrainAnswer(timeoutMs);
      return kDrvCancelled;
    }
  }
  if (BlockCrc8(m_block.data(), static_cast<size_t>(wanted)) != 0) return kErrCrc;
  if (withProgress) ProgressPercent(base + n, shown);
  return n;
}

// A cancelled answer goes on arriving, and the recorder hears nothing while it
// sends: the next command's sync waits until the line has been silent 400 ms
// (at most limitMs, for a recorder that never stops).
void CCommLink::DrainAnswer(uint32_t limitMs) {
  const uint32_t start = plat::GetTickCount();
  uint32_t heard = start;
  for (uint32_t now = start; now - heard < 400 && now - start < limitMs; now = plat::GetTickCount()) {
    uint8_t rest[256];
    uint32_t got = 0;
    if (Read(rest, sizeof rest, &got, 50) != 0) return;
    if (got) heard = plat::GetTickCount();
  }
}

// The bytes and their CRC in pieces of 20 with a breather after each: the
// recorder's receive buffer is small. A cancel is noted but the block goes
// out whole, so the recorder is never left waiting inside one.
int CCommLink::WriteBlock(const uint8_t* bytes, int n, bool withProgress) {
  Lock lock(m_lock);
  constexpr size_t kPiece = 20;
  std::vector<uint8_t> out(bytes, bytes + std::max(n, 0));
  out.push_back(BlockCrc8(out.data(), out.size()));
  int result = 0;
  for (size_t at = 0; at < out.size(); at += kPiece) {
    if (withProgress && n > 0 && ProgressPercent(int64_t(std::min<size_t>(at, size_t(n))), n) == kDrvCancelled)
      result = kDrvCancelled;
    const uint32_t piece = static_cast<uint32_t>(std::min(kPiece, out.size() - at));
    uint32_t written = 0;
    if (Write(out.data() + at, piece, &written) != 0 || written != piece) {
      DrvLog("  WriteFile ERROR (WriteBlock)");
      return kErrWrite;
    }
    plat::Sleep(1);
  }
  return result;
}
