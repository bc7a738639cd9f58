/*
 * Talks to the logger over the serial port: it wakes the device with syncs, sends commands of two
 * bytes and moves blocks that end in a CRC byte. SendCommand syncs first, and the block or ACK
 * that answers it is then fetched by ReadBlock or WaitAck. A worker thread repeats the sync to
 * keep the logger awake and records the status. Worker and caller share the port, so KeepAwakeOff
 * must come before a transfer and KeepAwakeOn after it.
 */
#include "drivers/ostrel4/link/Lo4Link.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "platform/os/thread/sync.h"

namespace lo4 {

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// On the tick counter, as every limit of the libraries: a test can move it.
int ElapsedMs(uint32_t since) { return static_cast<int>(plat::GetTickCount() - since); }

}  // namespace

CLo4Link::CLo4Link() : m_transfer(kTransferBufferSize, 0) {}

CLo4Link::~CLo4Link() {
  StopWorker();
  PortClose();
}

int CLo4Link::Progress(int percent, int code) const { return m_callback ? m_callback(percent, code, code) : 0; }

void CLo4Link::WaitForBytes(int ms) {
  const uint32_t start = plat::GetTickCount();
  while (BytesWaiting() == 0 && ElapsedMs(start) < ms) SleepMs(10);
}

// Sends a sync about every 10 ms until an ACK turns up anywhere among the bytes received, so
// leftovers of other traffic do no harm. With progress, any nonzero answer of the callback ends
// the wait and is returned as it is.
int CLo4Link::KeepAwake(int ms, bool withProgress) {
  if (m_fd < 0) return kNoPort;
  const uint32_t start = plat::GetTickCount();
  while (ElapsedMs(start) < ms) {
    SendSync(1);
    uint8_t answer[1024];
    const ssize_t got = read(m_fd, answer, sizeof answer);
    if (got > 0 && std::find(answer, answer + got, kAck) != answer + got) return 0;
    if (withProgress) {
      const int rc = Progress(0, 0);
      if (rc != 0) return rc;
    }
    SleepMs(10);
  }
  return kNoSync;
}

// Gives 0 to 255, or -1 after a second without a byte, on a read error or with the port closed.
// EAGAIN and EINTR only mean that nothing has come yet.
int CLo4Link::ReadByte() {
  constexpr int kByteWaitMs = 1000;
  const uint32_t start = plat::GetTickCount();
  while (m_fd >= 0) {
    uint8_t byte = 0;
    const ssize_t got = read(m_fd, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno != EAGAIN && errno != EINTR) return -1;
    if (ElapsedMs(start) >= kByteWaitMs) break;
    SleepMs(1);
  }
  return -1;
}

int CLo4Link::WaitAck(int ms) {
  WaitForBytes(ms);
  if (BytesWaiting() == 0) return kBadBlock;
  // Only the first byte counts, unlike in KeepAwake: a stray byte ahead of the ACK makes the block
  // bad.
  return ReadByte() == kAck ? 0 : kBadBlock;
}

int CLo4Link::SendCommand(uint8_t command) {
  if (KeepAwake(500, false) != 0) return kNoSync;
  // Several syncs may have gone out before the first ACK was seen. The pause lets the late ACKs
  // arrive and the flush removes them, else they would be taken for the start of the reply.
  SleepMs(50);
  if (tcflush(m_fd, TCIFLUSH) != 0) DrvLog("PurgeComm Error:%d", errno);
  const uint8_t frame[2] = {kStx, command};
  DrvLogBytes("PC->DEVICE", frame, 2);
  PutByte(kStx);
  PutByte(command);
  return 0;
}

int CLo4Link::WriteBlock(const uint8_t* data, int n, bool withProgress) {
  uint8_t crc = kBlockCrcStart;
  if (n < 1) return PutByte(crc);
  // Progress is reported about a hundred times per block, but not more often than every 5 bytes:
  // 1000 bytes give a step of 10, 200 bytes a step of 5.
  const int step = std::max(n / 100, 5);
  int mark = 0;
  for (int i = 0; i < n; ++i) {
    if (withProgress && i >= mark) {
      mark += step;
      if (Progress(static_cast<int>(int64_t(i) * 100 / n), 0) == kCancelled) return kCancelled;
    }
    crc = UpdateBlockCrc8(crc, data[i]);
    PutByte(data[i]);
  }
  DrvLog("PC->DEVICE: block of %d bytes, CRC %02X", n, crc);
  return PutByte(crc);
}

int CLo4Link::ReadBlock(int n, int base, int total, bool withProgress) {
  if (m_transfer.empty()) return kNoBuffer;
  // The block and its CRC byte must fit the one transfer buffer.
  if (n < 0 || n + 1 > static_cast<int>(m_transfer.size())) return kNoBuffer;
  if (total == 0) total = n;
  std::fill_n(m_transfer.begin(), n, 0);
  // The logger has 250 ms to begin the block and 50 ms between its pieces,
  // on the tick counter as every limit of the libraries.
  int received = 0, quietLimitMs = 250;
  uint32_t quietSince = plat::GetTickCount();
  for (;;) {
    if (BytesWaiting() != 0) {
      // At most the bytes still lacking from the block and its CRC are asked for, so the buffer
      // cannot overrun. Each piece that arrives restarts the quiet time; there is no limit on the
      // block as a whole.
      const ssize_t got = read(m_fd, m_transfer.data() + received, size_t(n + 1 - received));
      if (got > 0) {
        received += static_cast<int>(got);
        quietSince = plat::GetTickCount();
        quietLimitMs = 50;
      }
      if (received > n) break;
    }
    if (withProgress && Progress(static_cast<int>((int64_t(received) + base) * 100 / total), 0) == kCancelled)
      return kCancelled;
    SleepMs(5);
    if (ElapsedMs(quietSince) >= quietLimitMs) {
      DrvLog("DEVICE->PC: block stopped after %d of %d bytes", received, n + 1);
      return received > 0 ? kBlockStopped : kNoBlock;
    }
  }
  // The CRC taken over the data together with its own CRC byte is 0 when both agree.
  if (BlockCrc8(m_transfer.data(), size_t(n) + 1) != 0) {
    DrvLog("DEVICE->PC: block of %d bytes, CRC ERROR", n);
    return kBadBlock;
  }
  DrvLog("DEVICE->PC: block of %d bytes", n);
  if (withProgress) Progress(static_cast<int>((int64_t(n) + base) * 100 / total), 0);
  return n;
}

void CLo4Link::StartWorker() {
  if (m_worker.joinable()) return;
  m_stop.store(false);
  m_worker = std::thread([this] { WorkerLoop(); });
}

void CLo4Link::StopWorker() {
  if (!m_worker.joinable()) return;
  {
    // Setting the flag under the lock keeps it from falling between the worker's test and its
    // wait; the wake-up would be missed and the join could last the full 900 ms.
    std::lock_guard<std::mutex> lock(m_waitLock);
    m_stop.store(true);
  }
  m_wake.notify_all();
  m_worker.join();
}

void CLo4Link::KeepAwakeOff() {
  // The flag is cleared before the lock is taken; the other way round, the worker could begin one
  // more sync after this returned.
  m_keepAwake.store(false);
  if (!m_worker.joinable()) return;
  // A sync that had begun ends before this returns; a later cycle sees the flag.
  std::lock_guard<std::mutex> wait(m_syncLock);
}

void CLo4Link::WorkerLoop() {
  // Starts at a value other than 0 so that a first successful sync is logged as a change too.
  int last = 1;
  while (!m_stop.load()) {
    {
      std::lock_guard<std::mutex> lock(m_syncLock);
      if (m_keepAwake.load()) {
        const int status = KeepAwake(500, false);
        m_status.store(status);
        if (status != 0) m_listStale.store(true);
        if (status != last) DrvLog("  keep awake: sync = %d", status);
        last = status;
      }
    }
    // The sync lock is already released here, so KeepAwakeOff waits at most for a sync and not for
    // this pause.
    std::unique_lock<std::mutex> lock(m_waitLock);
    m_wake.wait_for(lock, std::chrono::milliseconds(900), [this] { return m_stop.load(); });
  }
}

}  // namespace lo4
