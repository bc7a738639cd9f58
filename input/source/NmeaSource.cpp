#include "input/source/NmeaSource.h"

#include <cstring>

#include "input/InputSettings.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/SentenceDispatch.h"
#include "input/source/CycleEndRequest.h"
#include "input/source/NmeaLine.h"

CNmeaSource::CNmeaSource() {
  EmptyLineBuffer();
  ResetCycleEndType();
}

CNmeaSource::~CNmeaSource() = default;

void CNmeaSource::ResetCycleEndType() { m_cycleEndType = GetInputSettings().lastInBlock; }

void CNmeaSource::TakeCycleEndFromSettings() {
  ResetCycleEndType();
  // A new line: its order is learnt again.
  m_order.Reset();
  m_cycleComplete = false;
}

const char* CNmeaSource::FindLineEnd() const {
  return static_cast<const char*>(std::memchr(m_lineBuffer, '\n', static_cast<size_t>(m_lineFill)));
}

void CNmeaSource::RemoveFirstLine(int length) {
  std::memmove(m_lineBuffer, m_lineBuffer + length, static_cast<size_t>(m_lineFill - length));
  m_lineFill -= length;
  m_lineBuffer[m_lineFill] = 0;
  OnFrontLineRemoved();
}

void CNmeaSource::StampLine(int type) {
  if (!m_replayTime) return;
  m_clock.OnRecordedTick(FrontLineTick());
  if (type == nmea::kRmc || type == nmea::kGga) m_clock.OnReceiverTime(m_sentence.GetFieldText(1));
  if (type == nmea::kGll) m_clock.OnReceiverTime(m_sentence.GetFieldText(5));
  m_values.SetCurrentTick(m_clock.Now());
}

void CNmeaSource::ApplyCycleEndRequest() {
  const int32_t type = TakeCycleEndRequest();
  if (type >= 0 && GetInputSettings().lastInBlock == 0) m_cycleEndType = type;
}

bool CNmeaSource::EndsCycle(int type) const {
  if (!m_order.HasPosition()) return false;
  // A sentence the pilot named, else what the line taught, else what an
  // instrument asked for until a whole cycle has been seen.
  if (GetInputSettings().lastInBlock != 0 || !m_order.IsLearnt()) return type != 0 && type == m_cycleEndType;
  return m_order.IsComplete();
}

int CNmeaSource::HandleLine(int length) {
  const int type = ParseNmeaLine(m_sentence, m_lineBuffer, length);
  if (type == nmea::kLineDropped) {
    // Only lines that looked like sentences count as damaged.
    if (m_lineBuffer[0] == '$' || m_lineBuffer[0] == '!') ++m_droppedLines;
    return type;
  }
  const CReplayClock clock = m_clock;
  StampLine(type);
  const CStampedValues& values = GetValues();
  const uint32_t writes = values.GetWriteCount(), cycleWrites = values.GetCycleWriteCount();
  const int handled = HandleNmeaSentence(*this, m_sentence, type);
  if (handled == nmea::kLineTaken) return handled;
  ++m_sentences;
  if (handled == nmea::kLineRefused) {
    // Neither its time nor its place in the cycle counts: a faulty device's
    // sentence in every cycle would otherwise cut cycles of its own.
    m_clock = clock;
    if (m_replayTime) m_values.SetCurrentTick(m_clock.Now());
    return handled;
  }
  m_order.OnHandled(type, values.GetWriteCount() != writes, values.GetCycleWriteCount() != cycleWrites);
  return type;
}

uint32_t CNmeaSource::GetClock() const { return m_replayTime ? m_clock.Now() : CInputSource::GetClock(); }

int CNmeaSource::Process() {
  CInputSource::Process();
  ApplyCycleEndRequest();
  // A complete cycle nobody took: its values go on into the next.
  if (m_cycleComplete) m_order.OnFixTaken();
  m_cycleComplete = false;
  const char* end = ReadLine(true);
  while (end) {
    const int length = static_cast<int>(end - m_lineBuffer) + 1;
    // The line opens the next cycle: it waits for the next pass. One that
    // will be refused opens nothing.
    if (const int next = ParseNmeaLine(m_sentence, m_lineBuffer, length);
        m_order.BeginsNextCycle(next) && !WouldRefuseNmeaSentence(GetValues(), m_sentence)) {
      m_cycleComplete = true;
      break;
    }
    const int type = HandleLine(length);
    RemoveFirstLine(length);
    ApplyCycleEndRequest();
    if (type >= 0 && EndsCycle(type)) {
      m_cycleComplete = true;
      break;
    }
    end = ReadLine(false);
  }
  return m_processResult;
}

bool CNmeaSource::GetFix(CGpsFix& fix) {
  if (!m_opened || !m_cycleComplete) return false;
  m_cycleComplete = false;
  m_order.OnFixTaken();
  return MakeFix(fix, GetValues().GetCurrentTick());
}
