// Beginning and closing a flight file.
#include <algorithm>

#include "core/geo/UnitConverter.h"
#include "core/io/FileSystem.h"
#include "core/io/StateArchive.h"
#include "igc/logger/IgcLogger.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"
#include "core/io/PathText.h"

namespace {
constexpr double kIgcLoggerFileSecond = 1.0 / 86400.0;
// Two digits in the name and in HFDTE.
constexpr int kMaxFlightOfDay = 99;
}  // namespace

std::wstring CIgcLogger::MakeFileName(double time) {
  uint32_t serial = 0;
  const bool known = m_host.GetRecorderSerial(serial);
  return m_namer.MakeFileName(time, known, serial);
}

std::wstring CIgcLogger::GetFilePath() const {
  std::lock_guard<std::recursive_mutex> file(const_cast<std::recursive_mutex&>(m_fileLock));
  return m_path;
}

std::wstring CIgcLogger::StateFolder() const {
  return m_settings.hasSettings ? m_settings.recoverFolder : L"\\";
}

bool CIgcLogger::StartFlight() {
  if (m_state != igclog::kIdle) {
    const double takeoff = m_takeoffTime;
    m_writeStatistics = false;
    CloseFlight(true);
    m_takeoffTime = takeoff;
  }
  return BeginFlightFile();
}

// Created anew (never an existing file) and closed; the path is the flight's. 0 or the host's error.
int CIgcLogger::CreateNewFile(const std::wstring& path) {
  plat::File file;
  const int result = file.Open(path, plat::GENERIC_READ | plat::GENERIC_WRITE, plat::FILE_SHARE_READ,
                               plat::CREATE_NEW, plat::FILE_FLAG_WRITE_THROUGH);
  if (result == 0) m_path = path;
  return result;
}

// Told once until a file is made.
void CIgcLogger::ReportCannotCreate(const std::wstring& reason) {
  m_createTrouble = reason;
  if (!m_noFileReported) m_host.PostCannotCreate(m_settings.folderFlights, reason);
  m_noFileReported = true;
}

void CIgcLogger::SetCalibration(const std::wstring& baseName) {
  std::lock_guard<std::recursive_mutex> file(m_fileLock);
  m_calibration = true;
  m_calibrationName = baseName;
}

// The calibration's one name; a file of it, an earlier calibration, is moved
// aside to the first free NAME.k, never opened for writing.
bool CIgcLogger::CreateCalibrationFile() {
  const bool folderMade = CreateFolderPath(m_settings.folderFlights);
  const std::wstring path = m_settings.folderFlights + ChangeExtension(m_calibrationName, L".IGC");
  if (FileExists(path)) {
    std::wstring aside;
    for (int k = 1; FileExists(aside = path + L"." + std::to_wstring(k)); ++k) {
    }
    plat::MoveFile(path, aside);
  }
  const int result = CreateNewFile(path);
  if (result == 0) return true;
  ReportCannotCreate(folderMade ? plat::Utf8ToWide(plat::FsErrorText(result)) : FolderTrouble());
  return false;
}

// Exclusive creation: an existing file, a flight of its own, is never
// opened for writing; the next counter is tried until the names run out.
bool CIgcLogger::CreateFlightFile() {
  if (!m_calibrationName.empty()) return CreateCalibrationFile();
  const bool folderMade = CreateFolderPath(m_settings.folderFlights);
  const std::wstring folderTrouble = folderMade ? std::wstring() : FolderTrouble();
  for (;;) {
    const int day = m_namer.GetDayNumber(), counter = m_namer.GetFlightOfDay();
    const std::wstring path = m_settings.folderFlights + MakeFileName(m_headerFix.time);
    if (m_namer.GetFlightOfDay() > kMaxFlightOfDay) break;
    const int result = CreateNewFile(path);
    if (result == 0) return true;
    if (!FileExists(path)) {
      m_namer.SetState(day, counter);  // the folder refuses files: the next fix tries the same name
      ReportCannotCreate(folderMade ? plat::Utf8ToWide(plat::FsErrorText(result)) : folderTrouble);
      return false;
    }
  }
  m_createTrouble = L"no free file name is left for the day";
  if (!m_noFileReported) m_host.PostNoFileName();
  m_noFileReported = true;
  return false;
}

std::vector<igclog::SClosedFlight> CIgcLogger::GetClosedFlights() const {
  std::lock_guard<std::recursive_mutex> file(const_cast<std::recursive_mutex&>(m_fileLock));
  return m_closed;
}

std::wstring CIgcLogger::GetFileTrouble() const {
  std::lock_guard<std::recursive_mutex> file(const_cast<std::recursive_mutex&>(m_fileLock));
  if (m_lastClose == igclog::kNoFile) return m_createTrouble;
  return m_writer.GetLastFailure();
}

// Why the flights folder is not there: no storage card, or the host's words
// for the folder it refused (read-only, full).
std::wstring CIgcLogger::FolderTrouble() const {
  const std::wstring folder = RemoveTrailingBackslash(m_settings.folderFlights);
  const std::wstring card = plat::kStorageCardFolder;
  const bool onCard = folder.size() > card.size() && plat::NamesEqualNoCase(folder.substr(0, card.size()), card) &&
                      folder[card.size()] == L'\\';
  if (onCard && !FolderExists(card)) return L"no storage card is in";
  const std::string text = plat::LastFsErrorText();
  return text.empty() ? L"the folder cannot be made" : plat::Utf8ToWide(text);
}

// A flight whose file could not be made: the file is made as soon as the
// folder takes one, with the fixes the history still holds.
void CIgcLogger::RetryFlightFile() {
  if (m_readerMode != 1 || !m_fileMissing || m_historyCount == 0) return;
  {
    std::lock_guard<std::recursive_mutex> event(m_eventLock);
    std::lock_guard<std::recursive_mutex> file(m_fileLock);
    if (!CreateFlightFile()) return;
    if (!m_writer.Open(m_path, StateFolder() + igclog::kMirrorFile)) {
      plat::DeleteFile(m_path);
      m_path.clear();
      return;
    }
    m_fileMissing = false;
    m_noFileReported = false;
    m_writer.ResetDigest();
    m_lastBTime = 0;
    m_lastBText.clear();
  }
  m_host.PostWriteRecovered();
  SaveState(true);
  WriteHeader();
  ReplayHistory(std::max(0, m_historyCount - igclog::kHistorySize));
  WriteTakeOffNote();
}

void CIgcLogger::WriteTakeOffNote() {
  std::wstring note = L"TAKEOFF";
  if (m_reasons & igclog::kTas) note += L",TAS";
  if (m_reasons & igclog::kGsp) note += L",GSP";
  if (m_reasons & igclog::kVario) note += L",VARIO";
  if (m_reasons & igclog::kUser) note += L",USER";
  WriteOwnRecord(note);
}

bool CIgcLogger::BeginFlightFile() {
  if (m_historyCount == 0) return false;
  const int count = m_historyCount, newest = count - 1, window = std::max(0, count - igclog::kHistorySize);
  auto entry = [&](int i) -> const CGpsFix& { return m_history[i % igclog::kHistorySize]; };
  int replay = window;
  while (replay < newest && entry(replay).quality < fix::kOk) ++replay;
  if (count - replay >= 20) {
    m_headerFix = entry(replay);
  } else {
    replay = window;
    while (replay < newest && entry(replay).quality < fix::kReceiverBad) ++replay;
    m_headerFix = entry(newest);
  }
  {
    // The event lock before the file lock, as everywhere (B records write pending events).
    std::lock_guard<std::recursive_mutex> event(m_eventLock);
    std::lock_guard<std::recursive_mutex> file(m_fileLock);
    // The flight is the flight whether or not its file can be made: take-off,
    // landing and the statistics go on, and the file is tried on every fix.
    m_fileMissing = false;
    if (m_readerMode == 1) {
      CreateFolderPath(StateFolder());
      if (!CreateFlightFile() || !m_writer.Open(m_path, StateFolder() + igclog::kMirrorFile)) {
        if (!m_path.empty()) plat::DeleteFile(m_path);
        m_path.clear();
        m_fileMissing = true;
      }
    }
    if (!m_fileMissing) m_noFileReported = false;
    m_state = igclog::kFlying;
    {
      std::lock_guard<std::recursive_mutex> event(m_eventLock);
      m_pendingEvent.clear();
    }
    m_lastBTime = 0;
    m_lastBText.clear();
    m_writer.ResetDigest();
    m_lastEventTime = igclog::kNone;
    m_clockJumpReported = false;
    DecideExtensions();
  }
  // The file is named in the state before its first line, so a stop from
  // here on continues this file and never leaves it behind.
  SaveState(true);
  if (m_fileMissing) return true;
  WriteHeader();
  if (!ReplayHistory(replay)) return false;
  WriteTakeOffNote();
  m_reasons = 0;
  std::lock_guard<std::recursive_mutex> event(m_eventLock);
  m_pendingNote.clear();
  m_pendingEvent.clear();
  return true;
}

bool CIgcLogger::ReplayHistory(int from) {
  for (int i = from; i < m_historyCount; ++i) {
    const CGpsFix& fix = m_history[i % igclog::kHistorySize];
    if (fix.quality >= fix::kReceiverBad && IsRecordingGap(fix)) {
      CloseFlight(false);
      m_historyCount = 0;
      return false;
    }
    WriteFix(fix, 1);
  }
  return true;
}

void CIgcLogger::CloseFlight(bool keep) {
  {
    std::lock_guard<std::recursive_mutex> event(m_eventLock);
    std::lock_guard<std::recursive_mutex> file(m_fileLock);
    const bool open = m_writer.IsOpen();
    if (keep) {
      if (m_writeStatistics) WriteStatistics();
      WriteSecurityRecord();
      // Whole only when the G lines are in: else lines were lost or no file was made.
      // A file taken up at the start closes before any fix tells the reader mode.
      m_lastClose = !open                  ? (m_readerMode != 1 ? igclog::kNoFileWanted : igclog::kNoFile)
                    : m_writer.HasQueued() ? igclog::kIncomplete
                                           : igclog::kComplete;
      m_lastClosedPath = m_path;
      m_closed.push_back({m_lastClose, m_path, GetFileTrouble(), m_takeoffTime, GetTouchdownTime()});
    }
    m_writer.Close();
    DeleteWaitingLines();
    // Only a file this flight created and that holds nothing of value yet.
    if (open && !keep && !m_path.empty()) plat::DeleteFile(m_path);
    m_path.clear();
  }
  Reset();
  SaveState(true);
}

// The G lines close the file only when every line before them is in it.
void CIgcLogger::WriteSecurityRecord() {
  if (!m_writer.Flush()) return;
  uint8_t digest[kIgcDigestSize];
  m_writer.GetDigest().Current(digest);
  for (const std::string& line : MakeIgcSecurityLines(digest))
    WriteRecord(std::wstring(line.begin(), line.end()));
  m_writer.Flush();
}

bool CIgcLogger::WriteRecord(const std::wstring& record) {
  if (m_state == igclog::kIdle || record.empty()) return false;
  std::lock_guard<std::recursive_mutex> file(m_fileLock);
  return m_writer.WriteLine(record);
}

void CIgcLogger::Reset() {
  m_state = igclog::kIdle;
  m_lastLongitude = m_lastLatitude = 0;
  m_pressureAltitude = m_gnssAltitude = m_tas = m_gsp = m_hdt = m_trt = m_vat = 0;
  m_fxa = 999;
  m_windDirection = m_windSpeed = m_kDirectionStep = m_kSpeedStep = 0;
  m_lastKTime = m_lastFTime = 0;
  m_takeoffTime = m_finishTime = igclog::kNone;
  std::fill(std::begin(m_lastSatellites), std::end(m_lastSatellites), fix::kUnsetInt);
  m_timerStart = 0;
  m_eventTick = 0;
  m_reasons = 0;
  m_onSecondary = false;
  m_userFinish = false;
  m_writeStatistics = false;
  m_extensions = 0;
  m_lastBTime = 0;
  m_lastEventTime = igclog::kNone;
  m_clockJumpReported = false;
  m_lastBText.clear();
  m_heartbeatTick = 0;
  m_fileMissing = false;
}
