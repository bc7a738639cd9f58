/*
 * Holds the port and takes a flight from it, turning the hex-text records into IGC text as they
 * arrive. ReceiveFlight waits for the header record, writes the IGC header to m_flight and leaves
 * the rest to ReceiveFixes, which appends lines until the instrument goes silent; CopyFlight then
 * passes the text to the host's stream. Open has to come first, as ReadTimed and FlushInput use
 * m_port unchecked and rely on their callers to test it. Each new reception empties the text and
 * the cut note, while Open and Close drop the flight list and waypoints too. The frame transfers
 * share this port and the cancel flag.
 */
#include "drivers/sulvane/link/SulvaneLink.h"

#include "core/io/StrmUtil.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/framework/text/TextPortIo.h"
#include "platform/os/thread/sync.h"

namespace sulvane {

namespace {

constexpr uint32_t kRecordWaitMs = 1000;
constexpr uint32_t kHeaderWaitMs = 10000;
constexpr uint32_t kFlushMs = 500;

// The IGC texts are 8-bit: each character one byte.
bool WriteLine(CStrm& out, const std::wstring& line) {
  std::string bytes(line.begin(), line.end());
  // Keeps the low byte of each character, so U+00E9 is written as 0xE9.
  for (size_t i = 0; i < line.size(); ++i) bytes[i] = static_cast<char>(line[i] & 0xFF);
  bytes += "\r\n";
  uint32_t written = 0;
  // A write that took fewer bytes than given counts as failed, so no shortened line passes for a
  // good one.
  return out.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) == 0 && written == bytes.size();
}

bool WriteLines(CStrm& out, const std::vector<std::wstring>& lines) {
  for (const std::wstring& line : lines)
    if (!WriteLine(out, line)) return false;
  return true;
}

}  // namespace

CSulvaneLink::CSulvaneLink() = default;

CSulvaneLink::~CSulvaneLink() {
  SetProgress(nullptr);
  Close();
}

// Clears what was received and the connected flag but leaves m_port alone, so that Open can use
// the port object again.
void CSulvaneLink::Reset() {
  m_connected = false;
  ClearCancel();
  m_serial.clear();
  m_flight.SetSize(0);
  m_flight.Seek(0, 0, nullptr);
  m_cut.clear();
  DeleteAllRecords(m_flights);
  DeleteAllRecords(m_waypoints);
}

bool CSulvaneLink::IsConnected() const { return m_port && m_port->IsOpen() && m_connected; }

// The port object is kept when the description is the same and replaced otherwise. A failed open
// returns the port's own error, with everything received earlier already gone.
int CSulvaneLink::Open(const std::wstring& portDescription) {
  Reset();
  if (m_port && m_port->GetPortText() != portDescription) m_port.reset();
  if (!m_port) m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s]", DrvLogNarrow(portDescription).c_str());
  if (const int rc = m_port->Open(portDescription); rc != 0) {
    Reset();
    return rc;
  }
  m_serial = "/";
  DrvLog("Device connected.");
  m_connected = true;
  return 0;
}

int CSulvaneLink::Close() {
  Reset();
  if (m_port) m_port->Close();
  m_port.reset();
  return 0;
}

void CSulvaneLink::Disconnect() {
  Close();
  SetProgress(nullptr);
}

int CSulvaneLink::ReadTimed(void* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs) {
  // The :: is needed: inside the class the member of the same name hides the framework's function.
  return ::ReadTimed(*m_port, buffer, count, received, timeoutMs);
}

// Stops at the first read that brings nothing, and after kFlushMs in any case, so an instrument
// that keeps sending cannot hold the caller here.
void CSulvaneLink::FlushInput() {
  const uint32_t start = plat::GetTickCount();
  int flushed = 0;
  uint8_t byte = 0;
  uint32_t got = 0;
  while (plat::GetTickCount() - start < kFlushMs && m_port->Read(&byte, 1, &got, 0) == 0 && got == 1) ++flushed;
  DrvLog("  flushed chars: %d", flushed);
}

// The XOR starts at index 2, hence the minimum of 3 bytes. "@@OK" gives 0x4F ^ 0x4B = 0x04 and
// goes out as 7 bytes: the text, 0x04, CR, LF. The log shows the bytes without this tail.
int CSulvaneLink::SendFrame(const std::string& bytes) {
  if (bytes.size() < 3) return kErrShortFrame;
  std::string frame = bytes;
  frame += static_cast<char>(FrameXor(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  frame += "\r\n";
  // The instrument answers or not: a failed write shows as no answer.
  uint32_t written = 0;
  if (m_port) m_port->Write(frame.data(), static_cast<uint32_t>(frame.size()), &written);
  DrvLogBytes("PC->DEVICE", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return 0;
}

int CSulvaneLink::ReceiveFlight() {
  if (!m_port || !m_port->IsOpen()) return kErrNotConnected;
  ClearCancel();  // a cancel of an operation before ends that one only
  m_flight.SetSize(0);
  m_flight.Seek(0, 0, nullptr);
  m_cut.clear();
  FlushInput();
  uint8_t record[kHeaderSize];
  const uint32_t start = plat::GetTickCount();
  // Reads of any other length are dropped and the wait goes on. Time is checked between reads, so
  // the last one may run up to a second past kHeaderWaitMs.
  for (;;) {
    if (Cancelled() || plat::GetTickCount() - start > kHeaderWaitMs) {
      DrvLog("  no flight header");
      return kErrNoData;
    }
    uint32_t received = 0;
    if (const int rc = ReadTimed(record, kHeaderSize, received, kRecordWaitMs); rc < 0) return rc;
    if (received == kHeaderSize) break;
  }
  CSulvaneHeader header;
  // ParseHeader tests the checksum again; testing it here first lets the log tell a damaged record
  // from one with impossible fields.
  if (int calculated = 0; !RecordChecksumGood(record, kHeaderSize, calculated)) {
    DrvLog("  Invalid checksum, calculated = %X", calculated);
    return kErrNoData;
  }
  if (!ParseHeader(record, header)) {
    DrvLog("  invalid flight header");
    return kErrNoData;
  }
  m_serial = std::to_string(header.serial);
  double last = 0;
  int rc = WriteLines(m_flight, IgcHeaderLines(header)) ? ReceiveFixes(header, last) : kErrNoData;
  if (rc != 0) {
    // Never a part of a flight as if it were the whole.
    m_flight.SetSize(0);
    return rc;
  }
  // Replaced once the fixes are in, so the list holds one flight at most.
  DeleteAllRecords(m_flights);
  auto flight = std::make_unique<CSulvaneFlightRec>();
  flight->flid = "1";
  flight->pilot = "Unknown";
  flight->takeoff = MakeDate(header.year, header.month, header.day) +
                    MakeTime(header.hour, header.minute, header.second, 0);
  // last is in days, as the day numbers are: a last fix 5400 s after the start adds 0.0625.
  flight->landing = flight->takeoff + last;
  CIgcNameCounter names(L'I', header.serial);
  const std::wstring file = names.MakeName(flight->takeoff, 0, 0);
  flight->file.assign(file.begin(), file.end());
  m_flights.push_back(std::move(flight));
  return 0;
}

// The fixes up to the instrument's silence; last: the last fix's time after
// the start, in days. Silence before the header's count (or inside a record)
// is a cut: what came stands, m_cut says how much.
int CSulvaneLink::ReceiveFixes(const CSulvaneHeader& header, double& last) {
  const double start = MakeTime(header.hour, header.minute, header.second, 0);
  int fixes = 0;
  uint8_t record[kFixSize];
  for (;;) {
    uint32_t received = 0;
    if (const int rc = ReadTimed(record, kFixSize, received, kRecordWaitMs); rc < 0) return rc;
    // The order of the tests matters: LineStaysSilent waits up to another second and is asked only
    // after a short record. It may swallow a byte, which does no harm because the reception then
    // ends with an error.
    if (received == 0 || (received < kFixSize && LineStaysSilent())) {
      if (fixes == 0) {
        DrvLog("  flight cut off before any fix");
        return kErrNoData;
      }
      // Silence at or past the announced count is a normal end. With 300 announced, 120 fixes are
      // noted as a cut and 300 are not, unless part of another record followed.
      if (fixes < header.fixes || received > 0) NoteCut(fixes, header.fixes, received > 0);
      return 0;
    }
    if (received != kFixSize) {
      DrvLog("  invalid number of characters, len=%d", static_cast<int>(received));
      return kErrNoData;
    }
    CSulvaneFix fix;
    if (int calculated = 0; !RecordChecksumGood(record, kFixSize, calculated)) {
      DrvLog("  Invalid checksum, calculated = %X", calculated);
      return kErrNoData;
    }
    if (!ParseFix(record, fix)) {
      DrvLog("  invalid fix record");
      return kErrNoData;
    }
    // The limit is fixed and not the header's count, so a flight may bring more fixes than
    // announced.
    if (++fixes > kMostFixes) {
      DrvLog("  more fixes than a flight holds");
      return kErrNoData;
    }
    if (!WriteLines(m_flight, IgcFixLines(header, fix))) return kErrNoData;
    last = FixTime(header, fix) - start;
    ProgressPercent(fixes - 1, header.fixes);
    if (Cancelled()) return kErrCancelled;
  }
}

// After a record that came short: nothing more within a record's wait is a
// line that stalled, more is a record that lost bytes.
bool CSulvaneLink::LineStaysSilent() {
  // A port error answers false as well, so the caller reports a bad record and not a cut.
  uint8_t byte = 0;
  uint32_t received = 0;
  return ReadTimed(&byte, 1, received, kRecordWaitMs) >= 0 && received == 0;
}

// Notes the cut twice: in m_cut for the host, and as an L record at the end of the IGC text, so
// that the copied file carries it too. The place inside a record goes into m_cut alone.
void CSulvaneLink::NoteCut(int fixes, int announced, bool insideRecord) {
  m_cut = "the line went silent after " + std::to_string(fixes) + " of " + std::to_string(announced) + " fixes" +
          (insideRecord ? ", inside a record" : "");
  DrvLog("  flight cut off: %s", m_cut.c_str());
  WriteLine(m_flight, L"LACTFLIGHT CUT OFF: " + std::to_wstring(fixes) + L" OF " + std::to_wstring(announced) +
                          L" FIXES RECEIVED");
}

// Copies from memory, yet wants the port open; Close empties the text anyway. A failed copy is
// also reported as kErrNotConnected.
int CSulvaneLink::CopyFlight(CStrm& out) {
  if (!m_port || !m_port->IsOpen()) return kErrNotConnected;
  if (m_flight.GetSize() == 0) {
    DrvLog("  no flight received");
    return kErrNoData;
  }
  return CopyStreamAll(&m_flight, &out) == STRM_OK ? 0 : kErrNotConnected;
}

}  // namespace sulvane
