// The waypoint table with the tasks, and the declaration, on the recorder.
#include "drivers/framework/app/DrvMessageBox.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/jov/link/JovLink.h"
#include "platform/os/thread/sync.h"

namespace jov {

namespace {
constexpr int kJovWaypointsWaypointBlock = 130;
// A head and 256 records of the longest length the description can give.
constexpr uint32_t kMostWaypointBytes = 255 + 256 * 255;
}  // namespace

// Asks the shape of the table first (count, record length, head length), then reads the block
// holding it. The 'c' payload is always 10 bytes long, so the four bytes used here exist.
int CJovLink::ReadWaypointMemory() {
  std::vector<uint8_t> describe;
  int rc = Wake(5);
  if (rc == 0) rc = UploadMode();
  if (rc == 0) rc = Query('c', describe);
  if (rc != 0) return rc;
  const int count = describe[0] << 8 | describe[1], record = describe[2], head = describe[3];
  if (count > kMostStoredRecords) {
    DrvLog("The recorder tells of %d waypoints", count);
    return kErrTable;
  }
  uint32_t size = 0;
  rc = SelectBlock(kJovWaypointsWaypointBlock, size);
  // The size comes from the recorder, so it is bounded before memory is taken. Head and record
  // lengths are single bytes, which makes 255 + 256 * 255 = 65535 the most.
  if (rc == 0 && size > kMostWaypointBytes) rc = kErrTable;
  std::vector<uint8_t> block;
  if (rc == 0) {
    block.assign(size, 0);
    rc = ReadChunks(block.data(), size, 100, kProgressReadWaypoints);
  }
  // Needed after a failed read as well, or the port would stay at the binary rate. Its result does
  // not replace rc.
  ExitBinary();
  if (rc == 0 && !m_tables.DecodeWaypointBlock(block.data(), block.size(), count, record, head)) rc = kErrTable;
  return rc;
}

// Fills the tasks of m_tables and leaves the waypoints to ReadWaypointMemory, which runs before
// it. The result of the closing wake-up counts as the result of the read.
int CJovLink::ReadTasks() {
  std::vector<uint8_t> payload;
  int rc = UploadMode();
  if (rc == 0) rc = Query('t', payload);
  if (rc != 0) return rc;
  m_tables.DecodeTasks(payload.data(), payload.size());
  return Wake(1);
}

// Either the whole table with its tasks is there afterwards or the tables are empty; a partial
// read is not kept. The cancel flag is cleared at the end so that it does not reach the next
// operation.
int CJovLink::ReadWaypointTable() {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Reading waypoints");
  m_phase = kProgressReadWaypoints;
  m_tables.Clear();
  int rc = Wake(1);
  if (rc == 0) rc = ReadWaypointMemory();
  if (rc == 0) rc = ReadTasks();
  if (rc == 0) m_tables.MarkTaskWaypoints();
  else m_tables.Clear();
  DrvLog("Waypoints read, result = %d", rc);
  m_cancel = false;
  return rc;
}

// Task i as sent, then read back: a recorder that kept something else fails.
int CJovLink::SendTask(int slot) {
  const auto sent = m_tables.tasks[size_t(slot)];
  // The result of the line is not used: the comparison with the tasks read back decides.
  SendLine(m_tables.TaskLine(slot));
  Wake(1);
  std::vector<uint8_t> payload;
  int rc = UploadMode();
  if (rc == 0) rc = Query('t', payload);
  Wake(1);
  if (rc != 0) return rc;
  for (int j = 0; j < kTaskPoints; ++j) {
    // The tasks lie one after another with kTaskPoints bytes each, so point j of slot 1 is at
    // kTaskPoints + j. A payload that ends too early counts as a difference.
    const size_t at = size_t(slot * kTaskPoints + j);
    if (at >= payload.size() || payload[at] != sent[size_t(j)]) return kErrTable;
  }
  return 0;
}

// The recorder's points are erased before the first line is sent, so a failure or cancel on the
// way leaves it with only what was written until then. Waypoints go out in index order, then the
// tasks, each of which is read back.
int CJovLink::UploadWaypoints() {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Writing waypoints");
  Wake(4);
  // Sent three times without waiting for an answer; the results are not looked at.
  for (int i = 0; i < 3; ++i) Transfer("cle poi\r", nullptr, 0, 1000, 1);
  plat::Sleep(4000);  // the recorder clears its memory
  Wake(1);
  int rc = SendLine("Y" + Padded("Ventora", 64) + "\r");
  if (rc == 0) rc = DownloadMode();
  if (rc != 0) {
    uint8_t answer[50];
    Transfer("bau 6\r", answer, sizeof answer, 1000, 3);
    ChangeRate(kTextRate);
  }
  const size_t count = m_tables.waypoints.size();
  for (size_t i = 0; rc == 0 && i < count; ++i) {
    rc = SendLine(m_tables.WaypointLine(i));
    // The break leaves rc at 0; the cancel is remembered in m_cancel. Waypoint 50 of 200 reports
    // 25 percent.
    if (rc == 0 && Progress(static_cast<int>(i * 100 / count), kProgressWriteWaypoints) == kErrCancelled) break;
  }
  if (rc == 0) {
    Wake(1);
    DrvLog("Writing tasks");
    for (int t = 0; rc == 0 && t < m_tables.taskCount; ++t) rc = SendTask(t);
  }
  // Turns a cancel noted by Progress into the returned code.
  if (rc == 0 && m_cancel) rc = kErrCancelled;
  DrvLog("Waypoints written, result = %d", rc);
  m_cancel = false;
  return rc;
}

// Reads the configuration again first, because pilot, glider and competition id come from there
// and not from the 'd' answer.
int CJovLink::ReadDeclarationRecord(SJovDeclaration& declaration, std::string& pilot, std::string& glider,
                                    std::string& competitionId) {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Reading declaration");
  int rc = ReadConfig();
  std::vector<uint8_t> payload;
  for (int round = 0; rc == 0 && round < 3; ++round) {
    rc = UploadMode();
    if (rc == 0) rc = Query('d', payload);
    if (rc == 0) break;
    // Clearing the code lets the loop go on; the failure of the third round is kept and returned.
    if (round < 2) rc = 0;
  }
  if (rc == 0) rc = Wake(1);
  if (rc == 0) {
    declaration = DecodeDeclaration(payload.data(), payload.size());
    pilot = m_pilot, glider = m_glider, competitionId = m_competitionId;
    // The points of a declaration need the waypoint table, so it is fetched if none is loaded. The
    // output arguments are already filled by then, even if this read fails.
    if (!declaration.points.empty() && m_tables.waypoints.empty()) {
      m_phase = kProgressReadWaypoints;
      rc = ReadWaypointTable();
    }
  }
  DrvLog("Declaration read, result = %d", rc);
  m_cancel = false;
  return rc;
}

// Writes the configuration only if one of the three texts differs, because that erases the stored
// flights. A negative slot writes no task and declares nothing.
int CJovLink::WriteDeclaration(const std::string& pilot, const std::string& glider, const std::string& competitionId,
                               int slot) {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Writing declaration");
  int rc = ReadConfig();
  // ReadConfig has just refreshed the stored texts, and the arguments are trimmed, so added
  // padding alone does not lead to an erase.
  if (rc == 0 && (Trimmed(pilot) != m_pilot || Trimmed(glider) != m_glider || Trimmed(competitionId) != m_competitionId)) {
    rc = ReadDirectory();
    const size_t flights = m_directory.size();
    if (rc == 0 && flights > 0) {
      const std::wstring question = L"Changing GPS-NAV configuration will erase " + std::to_wstring(flights) +
                                    L" logs stored in recorder. Continue?";
      // A refusal ends the call before anything has been written.
      if (!DrvAskYesNo(question)) rc = kErrCancelled;
    }
    if (rc == 0) {
      rc = Wake(4);
      if (rc == 0) rc = DownloadMode();
      // The line is built from the record just read together with the new texts, and gets 2.5
      // seconds instead of one for its answer.
      if (rc == 0) rc = SendLine(ConfigurationLine(m_config, pilot, glider, competitionId), 2500);
      ExitBinary();
      if (rc == 0) m_pilot = Trimmed(pilot), m_glider = Trimmed(glider), m_competitionId = Trimmed(competitionId);
      // Done after a failed line too, since the recorder may have acted on it and the directory
      // can no longer be relied on.
      m_directoryRead = false;
    }
  }
  if (rc == 0 && slot >= 0) {
    // The task must be stored and read back correctly before the "D" line names its slot, for
    // instance "D,2" for slot 2.
    rc = SendTask(slot);
    ExitBinary();
    if (rc == 0) rc = DownloadMode();
    if (rc == 0) rc = SendLine("D," + std::to_string(slot) + "\r");
    Wake(1);
    ExitBinary();
  }
  DrvLog("Declaration written, result = %d", rc);
  m_cancel = false;
  return rc;
}

}  // namespace jov
