#pragma once
// A source of NMEA text: cuts complete lines out of what arrived, runs each
// through the sentence checks and the dispatcher, and ends a processing pass
// at the cycle-end sentence so its fix can be taken at once. The rest of the
// lines wait for the next pass, which the Reader runs at once.
#include <atomic>
#include <cstdint>

#include "input/nmea/NmeaSentence.h"
#include "input/source/CycleOrder.h"
#include "input/source/InputSource.h"
#include "input/source/ReplayClock.h"

class CNmeaSource : public CInputSource {
 public:
  static constexpr int kLineBufferSize = 5120;

  CNmeaSource();
  ~CNmeaSource() override;

  int Process() override;
  uint32_t GetClock() const override;
  bool GetFix(CGpsFix& fix) override;
  // Complete lines wait in the line buffer.
  bool HasWaitingInput() override { return FindLineEnd() != nullptr; }

  void SetCycleEndType(int32_t type) { m_cycleEndType = type; }
  int32_t GetCycleEndType() const { return m_cycleEndType; }
  // Back to the setting ("Auto" stays 0 here).
  void ResetCycleEndType();
  // Lines that began like a sentence but failed their checks.
  uint32_t GetDroppedLineCount() const { return m_droppedLines.load(); }
  uint32_t GetSentenceCount() const { return m_sentences.load(); }

 protected:
  // The first complete line's '\n' in the line buffer, or nullptr; with
  // readInput, newly arrived complete lines are moved in first.
  virtual const char* ReadLine(bool readInput) = 0;
  // The setting, with "Auto" as "$GPRMC".
  void TakeCycleEndFromSettings();
  // A replay: values age by the replay's own time, not by the real clock.
  void UseReplayClock(bool on) { m_replayTime = on; }
  // The recorded tick of the first complete line waiting (0: none); removing
  // the line tells the source.
  virtual uint32_t FrontLineTick() const { return 0; }
  virtual void OnFrontLineRemoved() {}
  void EmptyLineBuffer() {
    m_lineFill = 0;
    m_lineBuffer[0] = 0;
  }
  const char* FindLineEnd() const;

  char m_lineBuffer[kLineBufferSize + 1];
  int m_lineFill = 0;
  int m_processResult = 0;

 private:
  void RemoveFirstLine(int length);
  // The line at the front through the checks and handlers: its type, or
  // kLineDropped / kLineTaken.
  int HandleLine(int length);
  bool EndsCycle(int type) const;
  // What an instrument asked for, while the setting is "Auto".
  void ApplyCycleEndRequest();

  // The replay's time after the line at the front, or the tick of this pass.
  void StampLine(int type);

  CNmeaSentence m_sentence;
  CCycleOrder m_order;
  CReplayClock m_clock;
  bool m_replayTime = false;
  bool m_cycleComplete = false;  // a fix can be taken
  int32_t m_cycleEndType = 5;
  std::atomic<uint32_t> m_droppedLines{0};
  std::atomic<uint32_t> m_sentences{0};
};
