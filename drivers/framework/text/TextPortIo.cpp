/*
 * Reads with a time-out, drains the input and sends checksummed sentences on a port the caller
 * owns, keeping nothing between calls.
 */
#include "drivers/framework/text/TextPortIo.h"

#include <cstdio>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "platform/os/thread/sync.h"

namespace {

constexpr uint32_t kPollMs = 10;
constexpr uint32_t kFlushMs = 2000;
constexpr uint32_t kBlockReadMs = 10000;
constexpr int kErrWrite = -8;

}  // namespace

int ReadTimed(CDrvPort& port, void* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  received = 0;
  int result = kReadTimedNoRead;
  uint32_t limit = timeoutMs;
  uint32_t since = plat::GetTickCount();
  while (received < count && plat::GetTickCount() - since < limit) {
    uint32_t got = 0;
    // The port's own wait stands for the poll's sleep: it ends as soon as a byte comes.
    result = port.Read(bytes + received, count - received, &got, kPollMs);
    if (result < 0) break;
    if (got > 0) {
      received += got;
      // From the first byte on the limit is the gap between chunks: with 3000 ms a silence of 1000
      // ms ends the read, however long the whole takes.
      limit = timeoutMs / 3;
      since = plat::GetTickCount();
    }
  }
  if (timeoutMs >= 1000 && timeoutMs != kBlockReadMs) DrvLogBytes("DEVICE->PC", bytes, received);
  return result;
}

bool FlushInput(CDrvPort& port) {
  uint8_t scratch[100];
  const uint32_t start = plat::GetTickCount();
  uint32_t got = 0;
  long total = 0;
  do {
    // A wait of 0 takes what is already there; the first empty read ends the loop.
    if (port.Read(scratch, sizeof scratch, &got, 0) < 0) return false;
    total += got;
    plat::Sleep(0);
  } while (got > 0 && plat::GetTickCount() - start < kFlushMs);
  if (total > 0) DrvLog("Flushed chars: %ld", total);
  return got == 0;
}

int SendNmeaSentence(CDrvPort* port, const std::string& body) {
  uint8_t check = 0;
  // The "$" stays outside the sum: for the body "AB" it is 41h ^ 42h = 03h, so the tail is "*03"
  // and CR LF.
  for (unsigned char c : body) check ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", check);
  const std::string sentence = "$" + body + tail;
  uint32_t written = 0;
  if (!port || !port->IsOpen() || port->Write(sentence.data(), static_cast<uint32_t>(sentence.size()), &written) != 0) {
    DrvLog("  Write ERROR (SendNMEA)");
    return kErrWrite;
  }
  // Logged before the length test, so that a short write shows what really went out.
  DrvLogBytes("PC->DEVICE", reinterpret_cast<const uint8_t*>(sentence.data()), written);
  if (written != sentence.size()) {
    DrvLog("  Write ERROR (SendNMEA - written)");
    return kErrWrite;
  }
  return 0;
}
