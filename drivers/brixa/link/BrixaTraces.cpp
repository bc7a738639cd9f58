// The trace table of the menu and the serial number from the first XMODEM
// block of the shortest trace.
#include <cmath>
#include <cstring>

#include "drivers/brixa/link/BrixaLink.h"
#include "drivers/brixa/listing/BrixaText.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/thread/sync.h"

namespace {

// The trace table starts below the line that begins with this text, so the spacing has to match
// the recorder's output exactly.
constexpr const wchar_t* kTableHeader = L"No   Date     Start    End    SI User";
// Bad blocks answered before the serial read gives up: a recorder that never
// sends a good one must not hold the link.
constexpr int kMaxBadBlocks = 10;

// One row of the table; false for a row that is skipped.
bool ParseRow(const std::wstring& row, CBrixaTrace& trace) {
  // A row such as "3 12-06-19 13:05:00 15:20:00 4 2" gives number, date, start, end, interval and
  // user. Both times take the one printed date, so a trace from 23:50 to 00:10 first ends before
  // it starts, and the loop below moves its end to the next day.
  const std::vector<std::wstring> f = EwFields(EwTrim(row));
  int number = 0;
  if (f.size() < 6 || !EwParseInt(f[0], number) || number == 0) return false;
  double date = 0;
  if (!EwParseDate(f[1], date)) return false;
  if (!EwParseInt(f[4], trace.interval) || !EwParseInt(f[5], trace.user)) return false;
  trace.start = date + EwParseTime(f[2]);
  trace.end = date + EwParseTime(f[3]);
  while (trace.end < trace.start) trace.end += 1;
  return true;
}

}  // namespace

// The list counts as valid when the table was read without a cancel. After a cancel the rows read
// so far stay in m_traces, but m_traceListValid is false, so the next user of the list reads it
// again.
int CBrixaLink::ReadTraceList() {
  DrvLog("Reading trace list");
  m_traces.clear();
  m_traceListValid = false;
  int result = kDrvNotConnected;
  if (ShowMainMenu(2000) && MenuCommand('2')) {
    result = 0;
    // Without a header line this stops at m_lines.size(), rows is 0 and the loop below does not
    // run, which leaves an empty list.
    size_t header = 0;
    while (header < m_lines.size() && m_lines[header].rfind(kTableHeader, 0) != 0) ++header;
    const size_t rows = m_lines.size() - header;
    for (size_t i = header + 1; i < m_lines.size(); ++i) {
      if (ProgressPercent(static_cast<int64_t>(i - header), static_cast<int64_t>(rows)) == kDrvCancelled) {
        result = kDrvCancelled;
        break;
      }
      CBrixaTrace trace;
      if (ParseRow(m_lines[i], trace)) m_traces.push_back(trace);
    }
    m_traceListValid = result == 0;
  }
  DrvLog("Trace list read, result = %d, number of traces: %d", result, static_cast<int>(m_traces.size()));
  ClearCancel();
  return result;
}

// Shortest means fewest samples, not least time: an hour at 4 s has about 900 samples and beats
// half an hour at 1 s with about 1800. On a tie the earlier trace stays. An empty list gives -1
// and leaves duration as it was.
int CBrixaLink::FindShortestTrace(double& duration) const {
  int best = -1;
  long bestSamples = 0;
  for (size_t i = 0; i < m_traces.size(); ++i) {
    const CBrixaTrace& t = m_traces[i];
    // An interval of 0 counts as 1 second, which avoids a division by zero.
    const long samples = static_cast<long>(std::floor((t.end - t.start) * 86400.0 / (t.interval ? t.interval : 1)));
    if (best < 0 || samples < bestSamples) {
      best = static_cast<int>(i);
      bestSamples = samples;
      duration = t.end - t.start;
    }
  }
  return best;
}

// Records from byte 3: type, 16-bit big-endian length, value; type 2 is the
// serial number.
bool CBrixaLink::ScanSerialBlock(const uint8_t* block) {
  for (int pos = 3; pos + 3 <= 126;) {
    const int type = block[pos], length = block[pos + 1] << 8 | block[pos + 2];
    // With a length of 10 the record at byte 3 ends at 16, where the next one starts. Each step
    // moves at least the 3 header bytes, so the loop ends, and a record that would reach byte 126
    // stops the scan before its value is read.
    const int end = pos + 3 + length;
    if (end >= 126) return false;
    if (type == 2) {
      m_serial = EwTrim(Cp1252ToWide(std::string_view(reinterpret_cast<const char*>(block + pos + 3), size_t(length))));
      DrvLog("XModem serial found: [%s]", DrvLogNarrow(m_serial).c_str());
      return true;
    }
    pos = end;
  }
  return false;
}

// The loop has two states. Without a block it waits for the start line, sends NAK and reads one; a
// failed read returns it to waiting for that line. With a block it checks it and asks again by NAK
// while it is bad.
int CBrixaLink::XmodemSerial() {
  uint8_t block[kEwXmodemBlock];
  int got = 0, bad = 0;
  bool have = false;
  for (;;) {
    if (!have) {
      std::wstring line;
      bool start = false;
      for (int n = 0; n < kMaxAnswerLines && !start; ++n) {
        if (!ReadLine(line, m_lineTimeout)) return -20;
        start = line.rfind(L"XModem start", 0) == 0;
      }
      if (!start || WriteByte(kEwNak) != 0) return -20;
      have = ReadBytes(block, kEwXmodemBlock, 1000, got);
      continue;
    }
    if (Cancelled()) {
      WriteByte(kEwCan);
      WriteByte(kEwCan);
      return kDrvCancelled;
    }
    uint8_t sum = 0;
    if (!EwXmodemBlockGood(block, 1, sum)) {
      WriteByte(kEwNak);
      DrvLog("Invalid sequence or checksum, seq = %d, calculated = %d, received = %d", 1, sum, block[131]);
      if (++bad >= kMaxBadBlocks) return -20;
      have = ReadBytes(block, kEwXmodemBlock, 1000, got);
      continue;
    }
    const bool found = ScanSerialBlock(block);
    // The serial is looked for in block 1 alone, so the transfer is cancelled here whether or not
    // it was found.
    WriteByte(kEwCan);
    WriteByte(kEwCan);
    return found ? 0 : -20;
  }
}

int CBrixaLink::ReadSerialByXmodem(int index) {
  DrvLog("Reading XModem trace %d", index);
  if (!m_traceListValid) {
    if (const int rc = ReadTraceList(); rc != 0) {
      DrvLog("Error reading trace list...");
      return rc;
    }
  }
  int result = -1001;
  // This also catches the -1 that FindShortestTrace returns for an empty list.
  if (index < 0 || index >= static_cast<int>(m_traces.size())) {
    DrvLog("  ERR: wrong id!");
  } else {
    result = TraceStartCommand('x', index);
    if (result == 0) result = XmodemSerial();
  }
  DrvLog("XModem Trace read, result = %d", result);
  ClearCancel();
  return result;
}

// The main menu, the command, its question for the trace number and the
// number sent; -20 when a step fails.
int CBrixaLink::TraceStartCommand(char command, int index) {
  if (!ShowMainMenu(2000) || !MenuCommand(command)) return -20;
  if (command == 'x') {
    bool asked = false;
    for (const std::wstring& line : Lines()) asked = asked || line.rfind(L"Enter number of trace", 0) == 0;
    if (!asked) return -20;
  }
  // Indexes count from 0 and the recorder's numbers from 1, so index 0 sends "1". The carriage
  // return follows as a separate write after a pause.
  const std::string number = std::to_string(index + 1);
  if (Write(number.data(), static_cast<uint32_t>(number.size())) != 0) return -20;
  plat::Sleep(10);
  if (WriteByte('\r') != 0) return -20;
  plat::Sleep(10);
  return 0;
}

// A result of 0 does not promise a serial number: with no traces there is nothing to read it from,
// and m_serial stays empty. If the XMODEM way fails, the same trace is read with ReadTrace and its
// result is passed on.
int CBrixaLink::ObtainSerial() {
  if (!m_serial.empty()) return 0;
  if (!m_traceListValid)
    if (const int rc = ReadTraceList(); rc != 0) return rc;
  if (m_traces.empty()) return 0;
  double duration = 0;
  const int shortest = FindShortestTrace(duration);
  if (ReadSerialByXmodem(shortest) == 0) {
    m_serialByXmodem = true;
    return 0;
  }
  return ReadTrace(shortest);
}
