#pragma once
// The time a replayed stream's values age by, so a replay gives the same
// fixes at any pace: a raw log's recorded ticks, else the receiver's own time
// of day in its time sentences. It never runs backwards; a log that starts
// over, or a time going back, holds it until the stream moves on again.
#include <cstdint>
#include <string_view>

class CReplayClock {
 public:
  // Far from 0, so a slot never written looks old, as it does by real time.
  static constexpr uint32_t kStart = 86400000;

  // A raw log line's tick (0: the line carries none).
  void OnRecordedTick(uint32_t tick);
  // The time field of a receiver's sentence; ignored once a log gave ticks.
  void OnReceiverTime(std::string_view timeField);
  uint32_t Now() const { return m_now; }

 private:
  void Advance(int64_t ms);

  uint32_t m_now = kStart;
  uint32_t m_lastRecorded = 0;
  int64_t m_lastTimeOfDay = -1;  // ms
  bool m_recorded = false;
};
