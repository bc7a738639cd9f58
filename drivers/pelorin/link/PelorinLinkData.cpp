// The link's reads and writes of the recorder's records: the flight directory
// and a flight's raw bytes, the waypoint area and route table, the
// declaration's header and task.
#include <algorithm>

#include "core/io/Strm.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/pelorin/link/PelorinLink.h"
#include "platform/os/thread/sync.h"

namespace pelorin {

namespace {

constexpr uint8_t kReadHeader = 0x11, kWriteHeader = 0x10, kReadTask = 0x13;
constexpr int kWriteChunk = 1000;
// Both counts round up and serve only as progress totals. The 2000 here has to follow kReadChunk
// of ReadMemory.
constexpr int kWaypointReadChunks = (kWaypointAreaSize + 1999) / 2000;
constexpr int kWaypointWriteChunks = (kWaypointAreaSize + kWriteChunk - 1) / kWriteChunk;

}  // namespace

int CPelorinLink::ReadHeader() {
  std::vector<uint8_t> answer(kHeaderSize + 1);
  const int rc = Transfer({kReadHeader}, answer.data(), kHeaderSize, 5000, false);
  if (rc != 0) return rc;
  // Replaced only by a whole answer; a failed read leaves the earlier header and its flag as they
  // were.
  m_header = DecodeHeader(answer.data());
  m_headerRead = true;
  return 0;
}

int CPelorinLink::ReadFlightList() {
  if (!IsConnected()) return kErrNotConnected;
  Begin();
  Progress(10, kProgressStep);
  // The header is read once per connection and then kept, until WriteDeclaration or Reset drops
  // the flag.
  int rc = m_headerRead ? 0 : ReadHeader();
  std::vector<uint8_t> directory;
  SSteps steps{0, 2};
  if (rc == 0) {
    Progress(20, kProgressStep);
    rc = ReadMemory(0, kDirectoryAddress, kDirectorySize, directory, steps);
  }
  if (rc != 0) return rc;
  Progress(80, kProgressStep);
  m_flights = DecodeDirectory(directory.data(), directory.size());
  // Relies on the ascending start times that DecodeDirectory delivers, since a later flight is
  // what marks an earlier one as overwritten.
  if (!m_showAllLogs) DropOverwrittenFlights(m_flights, m_pages);
  Progress(100, kProgressStep);
  m_directoryRead = true;
  ClearCancel();
  return 0;
}

int CPelorinLink::ReadFlight(int index, CStrm& out) {
  if (!IsConnected()) return kErrNotConnected;
  Begin();
  // The index counts the list as ReadFlightList left it, overwritten flights already removed
  // unless all logs are shown.
  if (!m_directoryRead) {
    if (const int rc = ReadFlightList(); rc != 0) return rc;
  }
  Progress(0, kProgressStep);
  if (index < 0 || index >= static_cast<int>(m_flights.size())) return kErrFlightId;
  const CPelorinFlight& f = m_flights[size_t(index)];
  // At most the flight ring: a directory entry cannot make it larger.
  const int64_t length = FlightLength(f, m_pages);
  if (length < 0) return kErrLength;
  DrvLog("  flight bytes: %lld", static_cast<long long>(length));
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(length));
  // An estimate for the progress: page ends cut chunks short, so one more is allowed for each
  // page. 100000 bytes on 16 pages give 50 + 16 = 66 steps.
  SSteps steps{0, static_cast<int>(length / 2000) + m_pages};
  if (const int rc = ReadMemory(f.startPage, f.startAddress, length, bytes, steps); rc != 0) return rc;
  uint32_t written = 0;
  // The flight is gathered in full before the stream is touched, so a failed or cancelled read
  // writes nothing to it.
  if (out.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) != 0 || written != bytes.size())
    return kErrStream;
  ClearCancel();
  return 0;
}

int CPelorinLink::ReadWaypoints() {
  if (!IsConnected()) return kErrNotConnected;
  Begin();
  std::vector<uint8_t> area;
  SSteps steps{0, kWaypointReadChunks + kRouteBlocks};
  int rc = ReadMemory(0, kWaypointAddress, kWaypointAreaSize, area, steps);
  std::vector<uint8_t> table;
  // The blocks are appended one behind the other, so DecodeRouteTable sees a single table.
  for (int i = 0; rc == 0 && i < kRouteBlocks; ++i)
    rc = ReadMemory(0, kRouteTableAddress + kRouteBlockSize * i, kRouteBlockSize, table, steps);
  if (rc != 0) return rc;
  // Both areas have arrived by now. An error before this point leaves the lists of the last read
  // or write in place.
  m_waypoints.clear();
  m_recordWaypoint.assign(kWaypoints, -1);
  for (int i = 0; i < kWaypoints; ++i) {
    CPelorinWaypoint w;
    if (!DecodeWaypoint(&area[size_t(i) * kWaypointRecordSize], w)) continue;
    // Keeps record numbers usable after unused records are skipped: with records 0 and 2 in use,
    // the entries are 0, -1, 1.
    m_recordWaypoint[size_t(i)] = static_cast<int>(m_waypoints.size());
    m_waypoints.push_back(w);
  }
  m_routes = DecodeRouteTable(table.data(), table.size());
  ClearCancel();
  return 0;
}

int CPelorinLink::WriteWaypoints() {
  if (!IsConnected()) return kErrNotConnected;
  Begin();
  // The whole area is sent, not just the filled records. A record of zeros decodes as unused, so
  // the recorder's former waypoints behind the new list disappear.
  std::vector<uint8_t> area(kWaypointAreaSize, 0);
  for (size_t i = 0; i < m_waypoints.size() && i < size_t(kWaypoints); ++i)
    EncodeWaypoint(m_waypoints[i], &area[i * kWaypointRecordSize]);
  const std::vector<uint8_t> table = EncodeRouteTable(m_routes);
  const int total = kWaypointWriteChunks + kRouteBlocks;
  int step = 0;
  // Runs after each written block. A cancel stops the rest, but the blocks already sent stay in
  // the recorder, so waypoints and routes may then be partly new.
  const auto next = [&] {
    if (ProgressPercent(++step, total) == kErrCancelled || Cancelled()) return kErrCancelled;
    return 0;
  };
  int rc = 0;
  for (int at = 0; rc == 0 && at < kWaypointAreaSize;) {
    const int address = kWaypointAddress + at;
    // The smallest of the write chunk, the rest of the area and the rest of the page, because a
    // command carries a single page number.
    const int count = std::min({kWriteChunk, kWaypointAreaSize - at, kPageSize - address});
    rc = WriteMemory(0, address, &area[size_t(at)], size_t(count));
    at += count;
    if (rc == 0) rc = next();
  }
  for (int i = 0; rc == 0 && i < kRouteBlocks; ++i) {
    rc = WriteMemory(0, kRouteTableAddress + kRouteBlockSize * i, &table[size_t(i) * kRouteBlockSize],
                     kRouteBlockSize);
    if (rc == 0) rc = next();
  }
  if (rc == 0) ClearCancel();
  return rc;
}

int CPelorinLink::ReadDeclaration() {
  if (!IsConnected()) return kErrNotConnected;
  Begin();
  Progress(0, kProgressStep);
  int rc = m_headerRead ? 0 : ReadHeader();
  std::vector<uint8_t> answer(kTaskAnswerSize + 1);
  if (rc == 0) {
    Progress(20, kProgressStep);
    // Unlike the header, the task is read from the recorder at each call.
    rc = Transfer({kReadTask}, answer.data(), kTaskAnswerSize, 5000, false);
  }
  if (rc != 0) return rc;
  Progress(80, kProgressStep);
  m_task = DecodeTask(answer.data());
  Progress(100, kProgressStep);
  ClearCancel();
  return 0;
}

int CPelorinLink::WriteDeclaration(const CPelorinHeader& header, const CPelorinTask& task) {
  if (!IsConnected()) return kErrNotConnected;
  Begin();
  Progress(0, kProgressStep);
  const std::vector<uint8_t> sentHeader = EncodeHeader(header);
  std::vector<uint8_t> command = {kWriteHeader};
  command.insert(command.end(), sentHeader.begin(), sentHeader.end());
  // Dropped before sending, so that after a failed write too the next read fetches the header from
  // the recorder instead of showing the old one.
  m_headerRead = false;
  int rc = Transfer(command, nullptr, 0, 5000, false);
  // The write is not answered. These two seconds come before the read back, with a chance to
  // cancel after each.
  if (rc == 0) rc = Pause(1000, 5);
  if (rc == 0) rc = Pause(1000, 10);
  std::vector<uint8_t> echo(kHeaderSize + 1);
  if (rc == 0) rc = Transfer({kReadHeader}, echo.data(), kHeaderSize, 5000, false);
  // Compares the bytes as sent, padding included; a difference stops the work before the task goes
  // out.
  if (rc == 0 && !std::equal(sentHeader.begin(), sentHeader.end(), echo.begin())) {
    DrvLog("Declaration header read back differs");
    rc = kErrDeclarationDiffers;
  }
  const std::vector<uint8_t> taskCommand = EncodeTaskCommand(task);
  if (rc == 0) rc = Transfer(taskCommand, nullptr, 0, 5000, false);
  if (rc == 0) Progress(30, kProgressStep);
  // Ten seconds for the recorder to take the task, with the progress going from 35 to 80 percent.
  for (int i = 0; rc == 0 && i < 10; ++i) rc = Pause(1000, 35 + 5 * i);
  std::vector<uint8_t> answer(kTaskAnswerSize + 1);
  if (rc == 0) rc = Transfer({kReadTask}, answer.data(), kTaskAnswerSize, 5000, false);
  // The answer has one block of kTaskPointSize bytes before the points, and the command has one
  // byte. Three points make a command of 73 bytes, so 72 are compared, starting at answer byte 24.
  // The minimum keeps the comparison inside the answer.
  const size_t compared = std::min<size_t>(kTaskAnswerSize - kTaskPointSize, taskCommand.size() - 1);
  if (rc == 0 && !std::equal(taskCommand.begin() + 1, taskCommand.begin() + 1 + long(compared),
                             answer.begin() + kTaskPointSize)) {
    DrvLog("Declaration task read back differs");
    rc = kErrDeclarationDiffers;
  }
  if (rc != 0) return rc;
  Progress(95, kProgressStep);
  Progress(100, kProgressStep);
  ClearCancel();
  return 0;
}

}  // namespace pelorin
