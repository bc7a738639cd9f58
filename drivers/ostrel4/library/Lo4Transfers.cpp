// The data transfers: the flight memory with the flight list and the IGC
// text of one flight, and the waypoint memory in both directions. Each keeps
// the worker away from the port from before its first command until after
// its last.
#include <cstring>

#include "core/lists/KeyValueList.h"
#include "core/text/NumberText.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/ostrel4/library/Lo4DriverApp.h"
#include "drivers/ostrel4/text/Lo4Text.h"
#include "drivers/ostrel4/waypoints/Lo4WaypointImage.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"

namespace lo4 {

namespace {

constexpr int kTries = 3;
constexpr int kFileNotWritten = -22;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

// Into a scratch memory first: a read that fails half-way leaves the kept
// memory as the kept list describes it.
int CLo4DriverApp::ReadFlightMemory() {
  // From here until KeepAwakeOn the port belongs to this thread; a sync from the worker would put
  // its bytes into the middle of a command or block.
  m_link.KeepAwakeOff();
  std::vector<uint8_t> memory(kFlightMemorySize, 0);
  int rc = 0;
  for (int block = 0; block < kFlightBlocks && rc == 0; ++block) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
      rc = m_link.SendCommand(static_cast<uint8_t>('0' + block));
      if (rc == 0) {
        // The base and total let the progress run over all three blocks: half of block 1 is (16384
        // + 32768) * 100 / 98304, or 50 percent.
        const int got = m_link.ReadBlock(kFlightBlockSize, block * kFlightBlockSize, kFlightMemorySize, true);
        if (got == kFlightBlockSize) {
          std::memcpy(memory.data() + block * kFlightBlockSize, m_link.Transfer(), kFlightBlockSize);
          rc = 0;
          break;
        }
        rc = got;
      }
      // A cancel is not retried. The outer loop ends as well, because it goes on only while rc is
      // 0.
      if (rc == kCancelled) break;
    }
  }
  m_link.KeepAwakeOn();
  if (rc == 0) m_flightMemory.swap(memory);
  return rc;
}

int CLo4DriverApp::DevReadFlightList(char* buf, int size, int* needed) {
  m_link.Progress(0, 2000);
  ResetStaleList();
  int rc = 0;
  // A kept list is answered without a new transfer, so a caller can ask for the size first and
  // then call again with a larger buffer. Reading anew would also run the name counter again,
  // which can give the same flights other names. A logger without flights still leaves the heading
  // row, so its list does not count as unread.
  if (m_link.GetStatus() != 0 || m_flightList.IsEmpty()) {
    rc = ReadFlightMemory();
    if (rc == 0) {
      m_flightList.RemoveAll();
      for (const std::string& row : BuildFlightList(m_flightMemory.data(), m_names)) m_flightList.Add(AnsiToWide(row));
    }
  }
  std::string text;
  if (rc == 0) {
    text = WideToAnsi(m_flightList.GetText(nullptr, L"\r\n"));
    rc = PutAnswer(text, buf, size, needed, kDataTooSmall);
    if (rc != 0)
      DrvLog("DevReadFlightList EXIT, ERROR_NOTENOUGH_SPACE, len = %d, needed = %d", size, int(text.size()) + 1);
  }
  m_link.Progress(0, 1);
  DrvLog("DevReadFlightList EXIT, list = [%s], len = %d, res = %d", text.c_str(), size, rc);
  return rc;
}

int CLo4DriverApp::DevReadFlight(char* buf, int size, int* needed) {
  // The buffer carries the request in and the answer out, so the request is parsed before
  // PutAnswer writes over it. The length is bounded by size in case no closing zero is there.
  const size_t requestLength = buf && size > 0 ? strnlen(buf, static_cast<size_t>(size)) : 0;
  CKeyValueList request;
  request.Parse(AnsiToWide(std::string_view(buf ? buf : "", requestLength)));
  // Deletion is done only when this key stands alone and without a value; together with any other
  // key the request is treated as one for a flight.
  if (request.GetCount() == 1 && request.GetKey(0) == L"del_all_flights" && request.GetValue(0).empty()) {
    // The worker keeps away from the port while the command goes out.
    m_link.KeepAwakeOff();
    const int rc = m_link.SendCommand('L');
    m_link.KeepAwakeOn();
    // The kept list names flights the logger no longer has.
    if (rc == 0) m_flightList.RemoveAll();
    return rc;
  }
  m_link.Progress(0, 2001);
  const std::wstring flidText = request.Get(L"flid", L"");
  const std::wstring file = request.Get(L"file", L"");
  const int flid = ParseIntPlain(flidText, 0);
  DrvLog("DevReadFlight ENTRY, flight = [%s], len = %d", DrvLogNarrow(flidText).c_str(), size);
  ResetStaleList();
  int rc = kNoFlight;
  std::string text;
  // The flid is an index into the memory kept by the last directory read, so an empty list gives
  // kNoFlight even for a number within range.
  if (flid >= 0 && flid < kFlightRecords && !m_flightList.IsEmpty()) {
    text = Joined(ConvertFlight(m_flightMemory.data(), flid));
    // UTF-8, replaced whole or not at all: no part of a flight under its name.
    const std::string utf8 = file.empty() ? std::string() : plat::WideToUtf8(AnsiToWide(text));
    const bool written = file.empty() || plat::ReplaceFileContent(file, utf8.data(), utf8.size()) == 0;
    if (!written) DrvLog("The flight file %s could not be written", DrvLogNarrow(file).c_str());
    rc = PutAnswer(text, buf, size, needed, kDataTooSmall);
    // The file is written before the answer, so it can be complete although the buffer was too
    // small. A failed write outranks kDataTooSmall, and the cut mark is reported only when both
    // file and answer succeeded.
    if (!written) rc = kFileNotWritten;
    if (rc == 0 && FlightIsCut(m_flightMemory.data(), flid)) {
      DrvLog("The flight's start was overwritten in the ring: the flight is written as cut off");
      rc = kFlightCutOff;
    }
  }
  m_link.Progress(0, 1);
  DrvLog("DevReadFlight EXIT, flight = [%s], len = %d, res = %d", rc == 0 || rc == kFlightCutOff ? text.c_str() : "",
         size, rc);
  return rc;
}

int CLo4DriverApp::DevWriteWaypoints(const char* text, int length) {
  const std::wstring wide = text && length > 0 ? AnsiToWide(std::string_view(text, size_t(length))) : L"";
  DrvLog("DevWriteWaypoints ENTRY, wp = [%s], len = %d", DrvLogNarrow(wide).c_str(), length);
  m_waypointImage = BuildWaypointImage(wide);
  const int rc = SendWaypointImage();
  DrvLog("DevWriteWaypoints EXIT, res = %d", rc);
  return rc;
}

// Each attempt repeats the whole exchange of command, block and ACK. Apart from a cancel, the
// result of WriteBlock is replaced by that of WaitAck, so the logger's ACK within 2 s alone
// decides on success.
int CLo4DriverApp::SendWaypointImage() {
  m_link.Progress(0, 3000);
  m_link.KeepAwakeOff();
  int rc = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (m_link.SendCommand('W') != 0) {
      rc = kNoSync;
      continue;
    }
    std::memcpy(m_link.Transfer(), m_waypointImage.data(), kWaypointImageSize);
    // A cancelled block goes out without its CRC: the pilot's cancel, not a missing ACK.
    rc = m_link.WriteBlock(m_link.Transfer(), kWaypointImageSize, true);
    if (rc == kCancelled) break;
    rc = m_link.WaitAck(2000);
    if (rc == 0) break;
  }
  m_link.KeepAwakeOn();
  m_link.Progress(0, 1);
  return rc;
}

int CLo4DriverApp::ReadWaypointImage() {
  m_link.Progress(0, 3001);
  m_link.KeepAwakeOff();
  int rc = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    rc = m_link.SendCommand('R');
    if (rc != 0) continue;
    const int got = m_link.ReadBlock(kWaypointImageSize, 0, 0, true);
    if (got == kWaypointImageSize) {
      // No scratch memory is needed here: ReadBlock returns the full size only for a complete
      // block with a good CRC, so a failed read leaves the kept image as it was.
      std::memcpy(m_waypointImage.data(), m_link.Transfer(), kWaypointImageSize);
      rc = 0;
      break;
    }
    rc = got;
    if (rc == kCancelled) break;
  }
  m_link.KeepAwakeOn();
  m_link.Progress(0, 1);
  return rc;
}

int CLo4DriverApp::DevReadWaypoints(char* buf, int size, int* needed) {
  DrvLog("DevReadWaypoints ENTRY, len = %d", size);
  // The image is read from the logger at every call, so a second call after kDataTooSmall costs a
  // second transfer, unlike the flight list.
  int rc = ReadWaypointImage();
  std::string text;
  if (rc == 0) {
    text = WideToAnsi(WaypointImageText(m_waypointImage.data()));
    rc = PutAnswer(text, buf, size, needed, kDataTooSmall);
    if (rc != 0) {
      DrvLog("DevReadWaypoints EXIT, ERROR_NOTENOUGH_SPACE, len = %d, needed = %d", size, int(text.size()) + 1);
      return rc;
    }
  }
  DrvLog("DevReadWaypoints EXIT, wp = [%s], len = %d, res = %d", text.c_str(), size, rc);
  return rc;
}

}  // namespace lo4
