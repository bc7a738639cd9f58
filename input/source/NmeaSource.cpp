#include "input/source/NmeaSource.h"

#include <cstring>

#include "input/InputSettings.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/CycleEndRequest.h"
#include "input/source/NmeaLine.h"
#include "platform/os/thread/sync.h"

CNmeaSource::CNmeaSource() {
  EmptyLineBuffer();
  ResetCycleEndType();
}

CNmeaSource::~CNmeaSource() = default;

void CNmeaSource::ResetCycleEndType() { m_cycleEndType = GetInputSettings().lastInBlock; }

void CNmeaSource::TakeCycleEndFromSettings() {
  ResetCycleEndType();
  if (m_cycleEndType == 0) m_cycleEndType = nmea::kRmc;
}

const char* CNmeaSource::FindLineEnd() const {
  return static_cast<const char*>(std::memchr(m_lineBuffer, '\n', static_cast<size_t>(m_lineFill)));
}

void CNmeaSource::RemoveFirstLine(int length) {
  std::memmove(m_lineBuffer, m_lineBuffer + length, static_cast<size_t>(m_lineFill - length));
  m_lineFill -= length;
  m_lineBuffer[m_lineFill] = 0;
}

void CNmeaSource::ApplyCycleEndRequest() {
  const int32_t type = TakeCycleEndRequest();
  if (type >= 0 && GetInputSettings().lastInBlock == 0) m_cycleEndType = type;
}

int CNmeaSource::Process() {
  CInputSource::Process();
  ApplyCycleEndRequest();
  m_lastType = 0;
  const char* end = ReadLine(true);
  while (end) {
    const int length = static_cast<int>(end - m_lineBuffer) + 1;
    const int type = ProcessNmeaLine(*this, m_sentence, m_lineBuffer, length);
    if (type == nmea::kLineDropped) {
      // Only lines that looked like sentences count as damaged.
      if (m_lineBuffer[0] == '$' || m_lineBuffer[0] == '!') ++m_droppedLines;
    } else if (type != nmea::kLineTaken) {
      m_lastType = type;
      ++m_sentences;
    }
    RemoveFirstLine(length);
    ApplyCycleEndRequest();
    if (m_lastType == m_cycleEndType) break;
    end = ReadLine(false);
    // Lines of one burst are spread out a little.
    if (end) plat::Sleep(1);
  }
  return m_processResult;
}

bool CNmeaSource::GetFix(CGpsFix& fix) {
  if (!m_opened || m_lastType != m_cycleEndType) return false;
  return MakeFix(fix, GetValues().GetCurrentTick());
}
