/*
 * Reads a header and then its payload through ReadEscapedByte, which returns a byte or one of two
 * negative marks. A start byte seen at any point drops what was collected and the header begins
 * again, within a limit on restarts. The caller's frame is touched only after the whole payload
 * has come.
 */
#include "drivers/kestra/frame/KestraFrameReader.h"

#include "drivers/framework/log/DrvLog.h"
#include "drivers/kestra/frame/KestraFrame.h"

using namespace kestra;

namespace {
// Negative, so that neither mark can be mistaken for a byte of 0 to 255.
constexpr int kTimedOut = -1;
constexpr int kStartSeen = -2;
}  // namespace

int CKestraFrameReader::ReadEscapedByte(uint32_t& timeoutMs, CDrvLogBatch& log) {
  uint8_t byte = 0;
  const int rc = m_source.ReadRaw(byte, timeoutMs);
  if (rc < 0) log.Add("Error reading raw character from COM device!");
  if (rc <= 0) return kTimedOut;
  // The caller's wait is shortened through the reference, so the longer time covers only the first
  // byte.
  timeoutMs = kNextByteMs;
  if (byte == kFrameStart) return kStartSeen;
  if (byte != kEscape) return byte;
  if (m_source.ReadRaw(byte, kNextByteMs) <= 0) return kTimedOut;
  switch (byte) {
    case kEscapedStart: return kFrameStart;
    case kEscapedEscape: return kEscape;
    // A raw start byte is never data, even after an escape.
    case kFrameStart: return kStartSeen;
    // An unknown code stands for itself: 78 40 gives 40.
    default: return byte;
  }
}

bool CKestraFrameReader::Receive(CKestraFrame& frame, uint32_t timeoutMs) {
  if (m_log) return Receive(frame, timeoutMs, *m_log);
  CDrvLogBatch log;
  return Receive(frame, timeoutMs, log);
}

bool CKestraFrameReader::Receive(CKestraFrame& frame, uint32_t timeoutMs, CDrvLogBatch& log) {
  const uint32_t firstMs = timeoutMs ? timeoutMs : kFirstByteMs;
  uint8_t header[kHeaderSize];
  std::vector<uint8_t> payload;
  int restarts = 0;
  bool headerDone = false;
  while (!headerDone) {
    // Header passes and start bytes share this counter; an undisturbed frame uses two, one for the
    // pass and one for its own start byte.
    if (restarts++ > kMaxRestarts) {
      log.Add("  too many frame starts, giving up");
      return false;
    }
    uint32_t wait = firstMs;
    int i = 0;
    while (i < kHeaderSize) {
      const int c = ReadEscapedByte(wait, log);
      if (c == kTimedOut) return false;
      if (c == kStartSeen) {
        i = 0;
        wait = firstMs;
        if (restarts++ > kMaxRestarts) return false;
        continue;
      }
      header[i++] = static_cast<uint8_t>(c);
    }
    log.AddBytes("DEVICE->PC", header, kHeaderSize);
    // Read as signed, a length from 8000 hex up turns negative and fails the lower bound. The
    // largest payload accepted is 591 bytes.
    const int length = static_cast<int16_t>(header[0] | header[1] << 8);
    if (length < kHeaderSize || length >= kLengthLimit) return false;
    const int count = length - kHeaderSize;
    log.Add("  receive binary block of %d chars", count);
    payload.assign(static_cast<size_t>(count), 0);
    headerDone = true;
    wait = kFirstByteMs;
    for (int n = 0; n < count; ++n) {
      const uint32_t asked = wait;
      const int c = ReadEscapedByte(wait, log);
      if (c == kTimedOut) {
        log.Add("  rbb - rec = -1 (%u, %d)", asked, n);
        return false;
      }
      if (c == kStartSeen) {
        log.Add("  rbb - to top");
        // The start byte is already consumed, so the next pass reads on with the header.
        headerDone = false;
        break;
      }
      payload[static_cast<size_t>(n)] = static_cast<uint8_t>(c);
    }
  }
  // A length of exactly 8 passes the bound above but carries no payload, and counts as a failure.
  if (payload.empty()) return false;
  log.AddBytes("DEVICE->PC", payload.data(), payload.size());
  // The CRC is computed from the frame's own fields, so they are filled in first; after a wrong
  // checksum the frame holds the refused data.
  frame.TakeHeader(header);
  frame.payload = std::move(payload);
  if (frame.ComputeCrc() != frame.crc) {
    log.Add("Received wrong checksum for frame");
    return false;
  }
  log.Add("  crc ok");
  return true;
}
