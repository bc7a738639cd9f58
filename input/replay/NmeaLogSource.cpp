#include "input/replay/NmeaLogSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/thread/LogFile.h"
#include "core/thread/TickCount.h"
#include "input/InputSettings.h"
#include "input/port/PortText.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/text/text.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr int kHeaderLines = 101;
constexpr uint32_t kTickJumpMs = 10000;
constexpr int32_t kNoPacingCps = 100000;

int32_t CpsFromPort(const std::wstring& comParams) {
  SPortText text;
  ParsePortText(comParams, text);
  const long baud = std::wcstol(text.baud.c_str(), nullptr, 10);
  return baud / 10 > 0 ? static_cast<int32_t>(baud / 10) : 480;
}
}  // namespace

uint32_t SplitRawLogLine(const std::string& line, std::string& text) {
  const size_t colon = line.find(": ");
  if (colon == std::string::npos || colon > 9) {
    text = line;
    return 0;
  }
  const uint32_t tick = static_cast<uint32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 10));
  text = line.substr(colon + 2);
  return tick == 0 ? 1 : tick;
}

CNmeaLogSource::CNmeaLogSource() { UseReplayClock(true); }
CNmeaLogSource::~CNmeaLogSource() { Close(); }

void CNmeaLogSource::Open(bool firstOpen) {
  CInputSource::Open(firstOpen);  // closes, tells the Reader
  m_opened = false;
  m_progress = 0;
  m_lastLength = 0;
  m_lastLineTick = plat::GetTickCount();
  m_startPos = m_pos = m_pendingEnd = m_handedPos = 0;
  m_lineTick = m_baseTick = 0;
  m_pending.clear();
  m_released = m_wrapped = m_endTold = false;
  EmptyLineBuffer();
  m_bufferTicks.clear();
  const SInputSettings settings = GetInputSettings();
  m_cps = settings.nmeaCps;
  m_repeat = settings.replayRepeat;
  if (!ReadLog(settings.nmeaFileName)) return;
  if (m_cps == 0) m_cps = CpsFromPort(settings.comParams);
  FindStart();
  ReadPending();
  m_baseTick = m_lineTick;
  m_opened = true;
  TakeCycleEndFromSettings();
  m_progress = 100;
}

bool CNmeaLogSource::ReadLog(const std::wstring& path) {
  const int rc = plat::ReadFileContent(path, m_content, kMaxLogBytes);
  std::wstring error;
  if (rc == plat::kFsDenied)
    error = L"NMEA log " + path + L" is larger than " + std::to_wstring(kMaxLogBytes >> 20) +
            L" MB or may not be read; it is not replayed";
  else if (rc != plat::kFsOk)
    error = L"NMEA log " + path + L" cannot be read: " + plat::Utf8ToWide(plat::FsErrorText(rc));
  // Said once: the Reader opens a silent source again and again.
  if (!error.empty() && error != m_openError) LogWrite(error);
  m_openError = error;
  if (rc != plat::kFsOk) m_content.clear();
  // Blank lines at the end would hide the end of the last line of text.
  while (!m_content.empty() && std::isspace(static_cast<unsigned char>(m_content.back()))) m_content.pop_back();
  return rc == plat::kFsOk;
}

void CNmeaLogSource::Close() {
  CInputSource::Close();
  m_content.clear();
  m_content.shrink_to_fit();
  m_pending.clear();
}

// The header ends at the first line of dashes among its first lines.
void CNmeaLogSource::FindStart() {
  std::string line;
  for (int i = 0; i < kHeaderLines && ReadRawLine(line); ++i) {
    if (line.rfind("----------", 0) == 0) {
      m_startPos = m_pos;
      break;
    }
  }
  m_pos = m_startPos;
}

bool CNmeaLogSource::ReadRawLine(std::string& line) {
  if (m_pos >= m_content.size()) return false;
  size_t end = m_content.find('\n', m_pos);
  if (end == std::string::npos) end = m_content.size();
  line.assign(m_content, m_pos, end - m_pos);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  m_pos = std::min(end + 1, m_content.size());
  return true;
}

void CNmeaLogSource::ReadPending() {
  std::string line;
  bool wrappedOnce = false;
  while (m_pending.empty()) {
    if (!ReadRawLine(line)) {
      // A log without a single text line would loop for ever.
      if (wrappedOnce) return;
      wrappedOnce = m_wrapped = true;
      m_pos = m_startPos;
      m_progress = 0;
      continue;
    }
    m_lineTick = SplitRawLogLine(line, m_pending);
    m_pendingEnd = m_pos;
    if (m_pending.empty()) continue;
    if (m_lineTick != 0 && (m_lineTick > m_baseTick + kTickJumpMs || m_lineTick < m_baseTick || m_wrapped))
      m_baseTick = m_lineTick;
    m_wrapped = false;
  }
}

bool CNmeaLogSource::IsPendingDue() const {
  if (m_cps >= kNoPacingCps) return true;
  const uint64_t elapsed = TicksSince(m_lastLineTick);
  if (m_lineTick != 0) return elapsed * 10 >= m_lineTick - m_baseTick;
  const uint64_t chars = static_cast<uint64_t>(m_lastLength) * 1000;
  return elapsed == 0 ? static_cast<uint64_t>(m_cps) >= chars : static_cast<uint64_t>(m_cps) >= chars / (3 * elapsed);
}

void CNmeaLogSource::MovePending() {
  const int room = kLineRoom - m_lineFill;
  if (room <= 0) return;
  int moved = static_cast<int>(m_pending.size());
  if (moved > room) {
    moved = room;
    std::memcpy(m_lineBuffer + m_lineFill, m_pending.data(), static_cast<size_t>(moved));
    m_pending.erase(0, static_cast<size_t>(moved));
  } else {
    std::memcpy(m_lineBuffer + m_lineFill, m_pending.data(), static_cast<size_t>(moved));
    m_lineBuffer[m_lineFill + moved++] = '\n';
    m_bufferTicks.push_back(m_lineTick);
    m_pending.clear();
    m_released = false;
    m_handedPos = m_pendingEnd;
  }
  m_lineFill += moved;
  m_lineBuffer[m_lineFill] = 0;
  m_lastLineTick = plat::GetTickCount();
  m_lastLength = moved;
}

// At the end the log starts over only after its last line was worked off and
// one pass told the end (100), so the replay's end covers every line; a
// replay without repeat stays at its end (a fast one would play its start
// again before anyone saw the end).
bool CNmeaLogSource::StartOverAllowed() {
  if (m_pos < m_content.size()) return true;
  if (FindLineEnd()) return false;
  if (!m_repeat) {
    m_endTold = true;
    return false;
  }
  return std::exchange(m_endTold, !m_endTold);
}

void CNmeaLogSource::OnFrontLineRemoved() {
  if (!m_bufferTicks.empty()) m_bufferTicks.pop_front();
}

const char* CNmeaLogSource::ReadLine(bool readInput) {
  if (readInput && m_opened) {
    // Every line that is due, so a burst of one tick arrives together.
    for (;;) {
      if (m_pending.empty() && !StartOverAllowed()) break;
      if (m_pending.empty()) ReadPending();
      if (!m_pending.empty() && !m_released && IsPendingDue()) {
        m_released = true;
        if (m_lineTick != 0) m_baseTick = m_lineTick;
      }
      if (!m_released || m_lineFill >= kLineRoom) break;
      MovePending();
    }
    // 100 only at the end, once the last line has been worked off too.
    if (!m_content.empty())
      m_processResult = std::min(static_cast<int>(m_handedPos * 100 / m_content.size()), FindLineEnd() ? 99 : 100);
  }
  return FindLineEnd();
}
