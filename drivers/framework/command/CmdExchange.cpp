/*
 * Runs command-and-answer exchanges over a port. Exchange drains old input, writes the command,
 * gives the caller a chance to cancel and then collects the answer; a failed write or read leads
 * to the next try, which drains the line again. Exchange judges an answer by its length alone, so
 * the caller checks the head afterwards with CommandXor and ShortHeadOk.
 */
#include "drivers/framework/command/CmdExchange.h"

#include <algorithm>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "platform/os/thread/sync.h"

namespace cmdx {

// Two reads 10 ms apart that bring nothing: the first looks at once, the
// second waits the 10 ms (a wait on the first too would make every exchange
// 10 ms longer than the recorder asks).
void Purge(CDrvPort& port, bool quick) {
  if (!quick) plat::Sleep(10);
  int discarded = 0, quiet = 0;
  uint8_t bytes[256];
  while (quiet < (quick ? 1 : 2)) {
    uint32_t got = 0;
    // A port error only ends the purge and is not reported.
    if (port.Read(bytes, sizeof bytes, &got, quiet == 0 ? 0 : 10) != 0) break;
    if (got == 0) ++quiet;
    else quiet = 0, discarded += static_cast<int>(got);
  }
  if (discarded) DrvLog("Purged %d chars", discarded);
}

namespace {

// One try's reading: the answer's bytes until it is whole or the line idles.
int ReadAnswer(CDrvPort& port, uint8_t* answer, uint32_t length, uint32_t* received, const STiming& timing) {
  *received = 0;
  uint32_t last = plat::GetTickCount();
  int rc = 0;
  while (*received < length) {
    const uint32_t idle = *received == 0 ? timing.firstMs : timing.idleMs;
    // The unsigned difference stays right when the tick counter wraps past zero.
    const uint32_t spent = plat::GetTickCount() - last;
    if (spent > idle) break;
    uint32_t got = 0;
    // The extra millisecond keeps the wait above zero when spent equals idle and lets the last
    // read run past the limit: with idle 1000, spent 995 and pauseMs 10 it waits 6 ms, to 1001.
    const uint32_t wait = std::min(timing.pauseMs, idle - spent + 1);
    rc = port.Read(answer + *received, length - *received, &got, wait);
    if (rc != 0) break;
    if (got) {
      *received += got;
      // Any arrival restarts the clock, so the limits bound the silence between bytes, not the
      // length of the whole answer.
      last = plat::GetTickCount();
    }
  }
  DrvLogBytes("DEVICE->PC", answer, *received);
  if (rc != 0) return rc;
  return *received == length ? 0 : kErrShort;
}

}  // namespace

int Exchange(CDrvPort* port, const uint8_t* command, uint32_t commandLength, uint8_t* answer, uint32_t length,
             uint32_t* received, const STiming& timing, int tries, const std::function<int()>& beforeRead) {
  uint32_t none = 0;
  if (!received) received = &none;
  *received = 0;
  if (!port || !port->IsOpen()) return kErrNoPort;
  int result = kErrShort;
  for (int attempt = 1; attempt <= tries; ++attempt) {
    if (attempt > 1) DrvLog("  retry %d", attempt);
    // Only a first try may purge quickly: after a failed one, late bytes of the old answer could
    // still arrive and be read as the head of the new one.
    Purge(*port, attempt == 1 && timing.inStep);
    uint32_t written = 0;
    result = port->Write(command, commandLength, &written);
    DrvLogBytes("PC->DEVICE", command, commandLength);
    if (result == 0 && written != commandLength) result = kPortIoError;
    if (result != 0) continue;
    if (beforeRead) {
      // A cancel leaves at once, with no further try and the answer unread.
      if (const int stop = beforeRead(); stop != 0) return stop;
    }
    if (!answer || length == 0) return 0;
    result = ReadAnswer(*port, answer, length, received, timing);
    if (result == 0) return 0;
    if (result == kErrShort)
      DrvLog("  read operation timeout: try %d, requested %u, read %u, timeout=%u", attempt, length, *received,
             timing.firstMs);
  }
  return result;
}

uint8_t Xor(const uint8_t* bytes, size_t count) {
  uint8_t x = 0;
  for (size_t i = 0; i < count; ++i) x ^= bytes[i];
  return x;
}

uint8_t CommandXor(std::string_view command) {
  const size_t end = command.find('\r');
  return Xor(reinterpret_cast<const uint8_t*>(command.data()), end == std::string_view::npos ? command.size() : end);
}

// Byte 0 can hold only the low eight bits of the length, so an answer of 300 bytes must begin with
// 44. With exactly 3 bytes the payload is empty and byte 2 must be 0.
bool ShortHeadOk(const uint8_t* answer, uint32_t length, uint8_t commandXor) {
  return length >= 3 && answer[0] == static_cast<uint8_t>(length) && answer[1] == commandXor &&
         answer[2] == Xor(answer + 3, length - 3);
}

}  // namespace cmdx
