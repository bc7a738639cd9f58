// The logger's recovery state, and taking a flight up again after a stop.
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/io/StateArchive.h"
#include "core/thread/LogFile.h"
#include "core/text/DayNumber.h"
#include "igc/FlightBase.h"
#include "igc/logger/IgcLogger.h"
#include "igc/logger/WaitingLines.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"

namespace {
// The flight file's raw bytes, as the line writer wrote them; false when it
// is missing, locked, too large or cannot also be opened for writing.
bool ReadFlightFile(const std::wstring& path, std::string& bytes) {
  plat::File file;
  if (file.Open(path, plat::GENERIC_READ | plat::GENERIC_WRITE, plat::FILE_SHARE_READ, plat::OPEN_EXISTING) != 0)
    return false;
  const int64_t size = file.GetSize();
  if (size < 0 || uint64_t(size) > kIgcMaxFileSize) return false;
  bytes.resize(size_t(size));
  uint32_t count = 0;
  return file.Read(bytes.data(), uint32_t(size), &count) == 0 && count == uint32_t(size);
}

enum class Mirror { kMissing, kRead, kShort };

Mirror ReadMirror(const std::wstring& path, uint8_t bytes[kIgcMirrorSize]) {
  plat::File file;
  if (file.Open(path, plat::GENERIC_READ | plat::GENERIC_WRITE, plat::FILE_SHARE_READ, plat::OPEN_EXISTING) != 0)
    return Mirror::kMissing;
  uint32_t count = 0;
  if (file.Read(bytes, kIgcMirrorSize, &count) != 0) return Mirror::kShort;
  // A mirror stopped before its first write holds nothing: as good as missing.
  if (count == 0) return Mirror::kMissing;
  return count == kIgcMirrorSize ? Mirror::kRead : Mirror::kShort;
}

// "B" and six digits: the time of a fix as the line writer wrote it.
bool HasFixTime(std::string_view line) {
  if (line.size() < 7 || line[0] != 'B') return false;
  for (size_t i = 1; i < 7; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

int TwoDigits(const std::wstring& text, size_t at) { return (text[at] - L'0') * 10 + (text[at + 1] - L'0'); }

bool SameMirror(const CIgcDigest& digest, const uint8_t stored[kIgcMirrorSize]) {
  uint8_t d[kIgcDigestSize], mirror[kIgcMirrorSize];
  digest.Current(d);
  MakeIgcMirror(d, mirror);
  return std::memcmp(mirror, stored, kIgcMirrorSize) == 0;
}
}  // namespace

CStateArchive* CIgcLogger::Archive() {
  if (!m_archive) m_archive = std::make_unique<CStateArchive>(StateFolder() + igclog::kStateFile);
  return m_archive.get();
}

bool CIgcLogger::SaveState(bool force) {
  if (!m_settings.hasSettings) return false;
  CStateArchive* archive = Archive();
  // Every fix asks; the record is built only when it is written.
  if (!force && !archive->IsDueForSave()) return true;
  archive->Open(CStateArchive::kWrite);
  WriteState(*archive);
  return archive->IsOk() && archive->Save(force, false) == 1;
}

void CIgcLogger::WriteState(CStateArchive& a) {
  std::lock_guard<std::recursive_mutex> file(m_fileLock);
  a.WriteByte(m_state != igclog::kIdle ? 1 : 0);
  a.WriteDouble(m_lastBTime);
  a.WriteString(m_lastBText);
  a.WriteString(m_path);
  a.WriteInt(m_extensions);
  a.WriteInt(m_namer.GetDayNumber());
  a.WriteInt(m_namer.GetFlightOfDay());
  a.WriteDouble(m_takeoffTime);
  a.WriteDouble(m_finishTime);
  a.WriteByte(1);
  a.WriteByte(m_onSecondary ? 1 : 0);
  a.WriteByte(m_settings.permanentOn ? 1 : 0);
  a.WriteBlob(&m_headerFix, sizeof m_headerFix);
  a.WriteDouble(m_lastEventTime);
}

bool CIgcLogger::RestoreState() {
  m_settings = m_host.GetSettings();
  if (!m_settings.hasSettings) return false;
  CStateArchive* archive = Archive();
  archive->Open(CStateArchive::kRead);
  return ReadState(*archive);
}

bool CIgcLogger::ReadState(CStateArchive& a) {
  uint8_t logging = 0, reserved = 0, secondary = 0, permanent = 0;
  double lastBTime = 0;
  std::wstring lastBText, path;
  int32_t extensions = 0, day = 0, counter = 1;
  a.ReadByte(logging);
  a.ReadDouble(lastBTime);
  a.ReadString(lastBText);
  a.ReadString(path);
  a.ReadInt(extensions);
  a.ReadInt(day);
  a.ReadInt(counter);
  a.ReadDouble(m_takeoffTime);
  a.ReadDouble(m_finishTime);
  a.ReadByte(reserved);
  a.ReadByte(secondary);
  a.ReadByte(permanent);
  CGpsFix header;
  a.ReadBlob(&header, sizeof header);
  double lastEvent = igclog::kNone;
  a.ReadDouble(lastEvent);
  if (!a.IsOk()) {
    Reset();
    return false;
  }
  m_namer.SetState(day, counter);
  m_headerFix = header;
  m_lastEventTime = lastEvent;
  m_onSecondary = secondary != 0;
  if (path.empty() || !logging) {
    Reset();
    return true;
  }
  if (m_settings.reader != 0 && m_settings.reader != 1) {
    Reset();  // a simulator or replay is configured: the flight counts as closed
    return true;
  }
  if (!ResumeFile(path)) {
    Reset();
    return false;
  }
  if (m_state == igclog::kIdle) return true;  // the file was closed already
  m_extensions = extensions;
  if (m_lastBText.empty()) {
    m_lastBText = lastBText;
    m_lastBTime = lastBTime;
  } else {
    // The time of the file's own last B record: the state may be older.
    const int h = TwoDigits(m_lastBText, 1), m = TwoDigits(m_lastBText, 3), s = TwoDigits(m_lastBText, 5);
    const double base = lastBTime >= 1.0 ? lastBTime : m_headerFix.time;
    m_lastBTime = std::floor(base) + MakeTime(h, m, s, 0);
    if (m_lastBTime < base - 1e-6) m_lastBTime += 1.0;
  }
  m_settings.permanentOn = permanent != 0;
  m_host.SetPermanentOn(m_settings.permanentOn);
  QueueNote(L"POWERON");
  return true;
}

// Re-digests the file from its raw bytes and compares the mirror: a file
// changed while the program was off, or closed already, is not continued.
// Lines a stop kept for it are written first.
bool CIgcLogger::ResumeFile(const std::wstring& path) {
  std::lock_guard<std::recursive_mutex> lock(m_fileLock);
  std::string bytes;
  if (!ReadFlightFile(path, bytes)) return false;
  SWaitingLines waiting;
  std::string kept;
  const bool hasWaiting = plat::ReadFileContent(StateFolder() + igclog::kWaitingFile, kept) == 0;
  const bool waitingRead = hasWaiting && DecodeWaitingLines(kept, waiting) && waiting.path == path;
  CIgcDigest digest, beforeLast, atStart;
  bool startSeen = false;
  std::string_view rest(bytes);
  std::string lastB;
  for (;;) {
    if (waitingRead && bytes.size() - rest.size() == waiting.start) {
      atStart = digest;
      startSeen = true;
    }
    if (rest.empty()) break;
    const size_t end = rest.find("\r\n");
    if (end == std::string_view::npos) break;  // a line cut short: ended below
    const std::string_view line = rest.substr(0, end + 2);
    rest.remove_prefix(end + 2);
    if (!line.empty() && line[0] == 'G') {
      Reset();  // closed: the next flight takes a new file
      return true;
    }
    if (line[0] == 'B' && line.size() >= 9) {
      // A fix without a time is no line this logger wrote: the file was
      // damaged while the program was off and is not continued.
      if (!HasFixTime(line)) {
        LogWrite(L"flight logger: the flight file " + path + L" is damaged (a fix without a time); it is left as it is");
        return false;
      }
      lastB.assign(line.substr(0, 7));
    }
    beforeLast = digest;
    if (IsIgcDigestLine(line)) digest.Update(line);
  }
  uint8_t mirror[kIgcMirrorSize];
  const Mirror found = ReadMirror(StateFolder() + igclog::kMirrorFile, mirror);
  // A stop between a line and its mirror leaves the mirror one line behind.
  if (found == Mirror::kShort || (found == Mirror::kRead && !SameMirror(digest, mirror) &&
                                  !SameMirror(beforeLast, mirror)))
    return false;
  if (!m_writer.Open(path, StateFolder() + igclog::kMirrorFile)) return false;
  m_writer.SetDigest(digest);
  m_path = path;
  m_state = igclog::kFlying;
  m_lastBText.assign(lastB.begin(), lastB.end());
  if (hasWaiting && !waitingRead) {
    LogWrite(L"flight logger: the lines kept for " + path + L" are no record of its lines; they are not written");
    m_waitingRefused = -1;
  }
  // A line the stop cut short is ended, never cut off: the reader skips it;
  // unless it is the start of a kept line, which the file then completes.
  const bool partialKept = waitingRead && TakeUpWaitingLines(bytes, startSeen ? &atStart : nullptr, waiting) &&
                           !rest.empty();
  if (!rest.empty() && !partialKept) m_writer.EndPartialLine(rest);
  if (found == Mirror::kMissing) WriteOwnRecord(L"NOVERIFY:MIRROR MISSING");
  if (m_writer.Flush()) DeleteWaitingLines();
  return true;
}

// The kept lines go back into the queue, less those a later run wrote; the
// digest they were kept with must be the one the file reaches with them.
bool CIgcLogger::TakeUpWaitingLines(std::string_view file, const CIgcDigest* atStart, const SWaitingLines& waiting) {
  std::vector<CIgcLineWriter::SWaitingLine> lines = waiting.lines;
  bool same = atStart != nullptr;
  if (same) {
    CIgcDigest digest = *atStart;
    for (const CIgcLineWriter::SWaitingLine& line : lines) digest.Update(line.digested);
    same = SameMirror(digest, waiting.mirror) && DropWrittenLines(file.substr(waiting.start), lines);
  }
  if (!same) {
    LogWrite(L"flight logger: the lines kept for " + waiting.path +
             L" were changed while the program was off; they are not written");
    m_waitingRefused = int(waiting.lines.size());
    return false;
  }
  m_writer.Requeue(lines);
  m_waitingTakenUp = int(lines.size());
  return true;
}

int CIgcLogger::KeepWaitingLines() {
  std::lock_guard<std::recursive_mutex> lock(m_fileLock);
  if (!m_writer.IsOpen() || m_writer.Flush()) {
    DeleteWaitingLines();
    return 0;
  }
  SWaitingLines waiting;
  waiting.path = m_path;
  waiting.lines = m_writer.TakeQueued();
  waiting.start = m_writer.FileSize() - uint32_t(waiting.lines.front().written);
  CIgcDigest digest = m_writer.GetDigest();
  for (const CIgcLineWriter::SWaitingLine& line : waiting.lines) digest.Update(line.digested);
  uint8_t d[kIgcDigestSize];
  digest.Current(d);
  MakeIgcMirror(d, waiting.mirror);
  const std::string record = EncodeWaitingLines(waiting);
  if (plat::ReplaceFileContent(StateFolder() + igclog::kWaitingFile, record.data(), record.size()) != 0) return -1;
  return int(waiting.lines.size());
}

void CIgcLogger::DeleteWaitingLines() { plat::DeleteFile(StateFolder() + igclog::kWaitingFile); }
