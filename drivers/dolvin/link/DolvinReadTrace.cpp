// A trace by XMODEM (128-byte blocks, 8-bit sums) and its decoding.
#include <algorithm>

#include "core/text/DayNumber.h"
#include "drivers/dolvin/link/DolvinLink.h"
#include "drivers/dolvin/trace/DolvinTrace.h"
#include "drivers/framework/log/DrvLog.h"

namespace {

// The decoder uses the same value, so a failed transfer and an undecodable trace give the caller
// the same result.
constexpr int kErrTrace = -20;
constexpr int kErrWrongId = -1001;
// Bad blocks in a row before the transfer is given up.
constexpr int kMaxBadBlocks = 10;

}  // namespace

// Receives blocks into data, answering a good one with ACK and a bad one with NAK. Blocks accepted
// before an error or cancel stay in data, so the caller must look at the result first.
int CDolvinLink::Download(int64_t size, std::vector<uint8_t>& data) {
  uint8_t block[kEwXmodemBlock];
  int got = 0;
  bool have = false;
  for (int attempt = 1; attempt <= 3 && !have; ++attempt) {
    DrvLog("  initiating XMODEM, try %d", attempt);
    if (attempt > 1) DrvLog("XMODEM retry");
    if (const int rc = WriteByte(kEwNak); rc != 0) return rc;
    have = ReadBytes(block, kEwXmodemBlock, 5000, got);
  }
  if (!have) return kErrTrace;
  // At least 1, so an empty trace does not give a progress total of 0.
  const int64_t total = std::max<int64_t>(size, 1) * 2;
  // One block of slack, because the last block is padded to 128 bytes: a size of 1000 gives 1128,
  // so eight blocks (1024) fit and a ninth (1152) is refused.
  const size_t limit = static_cast<size_t>(std::min<int64_t>(size, kMaxTraceBytes)) + 128;
  uint8_t number = 1;
  int bad = 0;
  for (;;) {
    if (Cancelled()) {
      WriteByte(kEwCan);
      WriteByte(kEwCan);
      return kDrvCancelled;
    }
    uint8_t sum = 0;
    if (EwXmodemBlockGood(block, number, sum)) {
      if (data.size() + 128 > limit) {
        DrvLog("  ERR: more data than the trace holds");
        WriteByte(kEwCan);
        WriteByte(kEwCan);
        return kErrTrace;
      }
      data.insert(data.end(), block + 3, block + 131);
      if (const int rc = WriteByte(kEwAck); rc != 0) return rc;
      // Block numbers start at 1 and wrap from 255 to 0 with the byte.
      ++number;
      bad = 0;
    } else {
      if (const int rc = WriteByte(kEwNak); rc != 0) return rc;
      DrvLog("Invalid sequence or checksum, seq = %d, calculated = %d, received = %d", number, sum, block[131]);
      if (++bad >= kMaxBadBlocks) break;
    }
    ProgressPercent(static_cast<int64_t>(data.size()) * 2, total);
    if (!ReadXmodemBlock(block, 1000, got)) break;
  }
  if (Cancelled()) {
    WriteByte(kEwCan);
    WriteByte(kEwCan);
    return kDrvCancelled;
  }
  // The loop also ends on silence and on too many bad blocks; EOT as the last thing received is
  // what marks a complete transfer.
  if (got < 1 || block[0] != kEwEot) return kErrTrace;
  WriteByte(kEwAck);
  ReadLine(1000);
  return 0;
}

int CDolvinLink::ReadTrace(int index) {
  if (!IsOpen()) return kDrvNotConnected;
  // Cleared before anything can fail, so no data of an earlier trace is left under the new index.
  m_record.Clear();
  DrvLog("Reading trace %d", index);
  if (!m_traceListValid) {
    if (const int rc = ReadTraceList(); rc != 0) {
      DrvLog("Error reading trace list...");
      return rc;
    }
  }
  if (index < 0 || index >= static_cast<int>(m_traces.size())) {
    DrvLog("  ERR: wrong id!");
    return kErrWrongId;
  }
  const int64_t size = TraceSize(m_traces[size_t(index)], m_areaStart);
  DrvLog("  trace size: %d", static_cast<int>(size));
  int result = 0;
  // The recorder's clock and the PC's are taken together for later comparison. This step is
  // optional: without a usable answer both times stay 0 and the trace is still read.
  if (SendCommand("GRC", "", true) == 0 && m_line.size() >= 12) {
    m_record.uploadTime = CDolvinBytes::FromHex(m_line.substr(0, 12)).DateTime(0);
    m_record.pcTime = NowLocal();
  }
  char number[4];
  snprintf(number, sizeof number, "%02X", index & 0xFF);
  result = SendCommand("XMU", number, false);
  // Silence means the recorder accepted the number; a line within 200 ms is taken as its refusal.
  if (result == 0 && ReadLine(200)) {
    DrvLog("  ERR: wrong id - device!");
    result = kErrWrongId;
  }
  std::vector<uint8_t> data;
  if (result == 0) {
    data.reserve(32000 / 2);
    result = Download(size, data);
  }
  if (result == 0) {
    Progress(0, kProgressDecode);
    // The temporary bytes live until the call returns, which the decoder needs because it keeps a
    // reference to them.
    result = DecodeDolvinTrace(CDolvinBytes(std::move(data)), m_record, [this](size_t done, size_t all) {
      ProgressPercent(static_cast<int64_t>(done), static_cast<int64_t>(all));
      return !Cancelled();
    });
  }
  // Also done after an error, so that a partly decoded record gets the offset of the samples it
  // has.
  m_record.FinishUtcOffset();
  DrvLog("Trace read, result = %d", result);
  ClearCancel();
  return result;
}
