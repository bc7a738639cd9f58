// The flight list and the flight download, from the card folder or as
// "$PLXVC" logbook and flight lines.
#include <algorithm>

#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/qel/link/QelLink.h"
#include "drivers/qel/text/QelSentence.h"
#include "igc/FlightBase.h"
#include "platform/os/fs/fs.h"

namespace qel {

namespace {

// Flight lines may stay silent for 20 seconds, logbook lines for 2. DoNmeaCommand restarts this
// time with every matching line.
constexpr uint32_t kQelFlightsLineTimeout = 2000, kFlightTimeout = 20000;
constexpr int kWholeTries = 3, kChunkTries = 5, kChunkBlocks = 50;
// More rows than any recorder keeps: a logbook size beyond it is no answer.
constexpr int kMostLogbookRows = 10000;

}  // namespace

// The list is marked valid only after a complete success. A cancelled folder scan can leave rows
// behind, but ReadFlight then sees the flag unset and reads the list again.
int CCommLink::ReadFlightList() {
  if (!IsOpen()) return kErrNotOpen;
  m_flightsValid = false;
  m_flights.clear();
  DrvLog("Reading flight list");
  const int rc = m_folderMode ? ReadFolderFlightList() : m_sentenceMode ? ReadLogbook() : kErrNeither;
  if (rc == 0) m_flightsValid = true;
  DrvLog("Flight list read, result = %d", rc);
  ClearCancel();
  return rc;
}

int CCommLink::ReadFolderFlightList() {
  std::vector<plat::FindData> files;
  plat::FindFiles(m_folder + L"*.igc", files);
  for (size_t i = 0; i < files.size(); ++i) {
    std::string text;
    SQelIgcSummary summary;
    // Directories, unreadable files and files without usable fixes are passed over. Times are day
    // numbers, so 1.0 / 86400 is one second: a recording must span more than that to be listed.
    if (!(files[i].attributes & plat::FILE_ATTRIBUTE_DIRECTORY) &&
        plat::ReadFileContent(m_folder + files[i].name, text, size_t(kIgcMaxFileSize)) == plat::kFsOk &&
        SummariseIgc(text, summary) && summary.lastFix - summary.firstFix > 1.0 / 86400) {
      SQelFlight row;
      // Numbered by the rows kept, not by the files seen, so the number matches the row that
      // ReadFlight expects even after skipped files.
      row.flid = std::to_wstring(m_flights.size() + 1);
      row.file = files[i].name;
      row.takeoff = summary.firstFix;
      row.landing = summary.lastFix;
      row.pilot = Cp1252ToWide(summary.pilot);
      row.aircraft = Cp1252ToWide(summary.gliderType);
      m_flights.push_back(row);
    }
    if (ProgressPercent(int64_t(i + 1), int64_t(files.size())) == kDrvCancelled) return kErrCancelled;
  }
  return 0;
}

// Asks for the number of rows first, then for all of them in one command. Rows are stored only
// after that command succeeded whole, so a retry cannot leave duplicates.
int CCommLink::ReadLogbook() {
  int rc = kErrShort;
  for (int attempt = 0; attempt < kWholeTries; ++attempt) {
    std::vector<std::string> lines;
    rc = DoNmeaCommand("PLXVC,LOGBOOKSIZE,R", "PLXVC", 1, lines, 0, 1000, kQelFlightsLineTimeout);
    if (rc == kErrCancelled) return rc;
    if (rc != 0) continue;
    std::vector<std::string> f;
    SplitFields(lines[0], f, 4);
    // Any other answer, or a count below 1, is taken as an empty logbook and returns success with
    // no rows. SplitFields pads to four fields, so f[3] exists even in a short line.
    if (f[2] != "A" || f[1].rfind("LOGBOOK", 0) != 0) return 0;
    const int n = FieldNumber(f[3], 0);
    if (n < 1) return 0;
    if (n > kMostLogbookRows) {
      DrvLog("  logbook size %d beyond what a recorder keeps", n);
      return kErrShort;
    }
    // The upper bound is exclusive: for 12 flights it asks from 1 to 13 and expects 12 lines.
    rc = DoNmeaCommand("PLXVC,LOGBOOK,R,1," + std::to_string(n + 1) + ",", "PLXVC,LOGBOOK,A", n, lines, 0, n,
                       kQelFlightsLineTimeout);
    if (rc == kErrCancelled) return rc;
    if (rc != 0) continue;
    for (size_t i = 0; i < lines.size(); ++i) {
      SQelLogbookRow row;
      // Row numbers must run 1, 2, 3 without a gap, because ReadFlight finds a flight by position.
      // At the first one out of step the rows before it are kept, the line is drained, and the
      // list still counts as read.
      if (!ParseLogbookRow(lines[i], int(i + 1), row)) {
        Flush("PLXVC,LOGBOOK,A", kQelFlightsLineTimeout);
        break;
      }
      // Pilot and aircraft stay blank, since the parsed logbook row has neither.
      m_flights.push_back({std::to_wstring(row.number), Cp1252ToWide(row.file), L"", L"", row.takeoff, row.landing});
    }
    return 0;
  }
  return rc;
}

// Loads the list first if there is no valid one, then turns the 1-based row into an index. Any
// failure during the transfer empties m_flight, so the caller does not get half a flight.
int CCommLink::ReadFlight(int row) {
  if (!IsOpen()) return kErrNotOpen;
  DrvLog("Reading flight %d", row);
  if (!m_flightsValid) {
    const int rc = ReadFlightList();
    if (rc != 0) {
      DrvLog("Error reading flight list...");
      return rc;
    }
  }
  if (row < 1 || row > int(m_flights.size())) {
    DrvLog("  ERR: wrong id!");
    return kErrWrongId;
  }
  // A reference into m_flights, so the list must not be cleared or refilled until the transfer is
  // over.
  const std::wstring& file = m_flights[size_t(row - 1)].file;
  m_flight.clear();
  int rc = 0;
  if (m_folderMode) {
    std::wstring path;
    rc = JoinDeviceFileName(m_folder, file, path) &&
                 plat::ReadFileContent(path, m_flight, size_t(kIgcMaxFileSize)) == plat::kFsOk
             ? 0
             : kErrStream;
  } else {
    rc = ReadFlightBlocks(WideToCp1252(file));
  }
  if (rc != 0) m_flight.clear();
  DrvLog("Flight read, result = %d", rc);
  ClearCancel();
  return rc;
}

int CCommLink::ReadFlightBlocks(const std::string& file) {
  // The text of one flight line, appended; false when the flight grew past
  // what an IGC file can be.
  const auto append = [this](const std::string& line, int& number) {
    const std::string text = StripFields(line, 6, 4, number);
    if (m_flight.size() + text.size() > kIgcMaxFileSize) return false;
    m_flight += text;
    return true;
  };
  int rc = kErrShort, blocks = 0;
  bool first = false;
  for (int attempt = 0; attempt < kWholeTries && !first; ++attempt) {
    if (attempt > 0 && rc == kErrShort) ProgressRetry(attempt + 1, kWholeTries);
    m_flight.clear();
    std::vector<std::string> lines;
    rc = DoNmeaCommand("PLXVC,FLIGHT,R," + file + ",1,2,", "PLXVC,FLIGHT,A", 1, lines, 0, 1000, kFlightTimeout);
    if (rc == kErrCancelled) return rc;
    if (rc != 0) continue;
    std::vector<std::string> f;
    SplitFields(lines[0], f, 6);
    blocks = FieldNumber(f[5], 0);
    int number = 0;
    if (!append(lines[0], number)) return kErrStream;
    // A higher number means this is not the opening line, so the request is repeated; the next try
    // clears the text just appended.
    if (number > 1) {
      rc = kErrChecksum;
      continue;
    }
    first = true;
  }
  if (!first) return rc;
  // A flight announced with no lines is a success with empty text.
  if (blocks < 1) {
    m_flight.clear();
    return 0;
  }
  // Again the end is exclusive. With 120 blocks the requests are 2 to 52, 52 to 102 and 102 to
  // 121, that is 50, 50 and 19 lines after the first.
  for (int from = 2; from <= blocks; from += kChunkBlocks) {
    const int end = std::min(blocks + 1, from + kChunkBlocks);
    const size_t kept = m_flight.size();
    rc = kErrShort;
    for (int attempt = 0; attempt < kChunkTries && rc != 0; ++attempt) {
      // A silent line takes a try's whole time: the pilot sees why it waits.
      if (attempt > 0 && rc == kErrShort) ProgressRetry(attempt + 1, kChunkTries);
      // Cuts back to the length before this chunk, so lines appended by a failed try are not
      // doubled.
      m_flight.resize(kept);
      std::vector<std::string> lines;
      rc = DoNmeaCommand("PLXVC,FLIGHT,R," + file + "," + std::to_string(from) + "," + std::to_string(end) + ",",
                         "PLXVC,FLIGHT,A", end - from, lines, from, blocks, kFlightTimeout);
      if (rc == kErrCancelled) return rc;
      for (size_t j = 0; rc == 0 && j < lines.size(); ++j) {
        int number = 0;
        if (!append(lines[j], number)) return kErrStream;
        // Lines must be consecutive from the chunk's start. After a mismatch the rest of the
        // answer is drained before the request is repeated.
        if (number != from + int(j)) {
          Flush("PLXVC,FLIGHT,A", kQelFlightsLineTimeout);
          rc = kErrChecksum;
        }
      }
    }
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace qel
