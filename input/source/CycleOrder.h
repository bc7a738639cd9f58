#pragma once
// Where one input cycle ends, learnt from the line itself. Receivers send
// their sentences in their own order (RMC first or GGA first, a pressure
// sentence before, between or after them, a traffic device's sentences
// around them), so no one sentence ends every cycle. Once a position is in,
// a sentence type that came already in the cycle begins the next one; and a
// cycle is complete as soon as every type that filled values in the last whole
// cycle has come. Position sentences are those that fill the per-cycle values
// (time, position, status letters); sentences that fill no value (traffic
// targets, satellites) never end or begin a cycle.
#include <cstdint>

class CCycleOrder {
 public:
  // Before a sentence of this type is handled: true when it begins the next
  // cycle, so the current one is complete without it.
  bool BeginsNextCycle(int type) const;
  // After it was handled: whether it filled any value, and any per-cycle value.
  void OnHandled(int type, bool filledValues, bool filledCycleValues);
  // Every sentence type of the last whole cycle is in, with a position.
  bool IsComplete() const;
  bool HasPosition() const { return m_current.position; }
  // A whole cycle has been seen: its sentence types are known.
  bool IsLearnt() const { return m_cycleTypes != 0; }
  // The fix was taken: the next cycle begins.
  void OnFixTaken() { m_current = {}; }
  // A new line or receiver: everything is learnt again.
  void Reset() { *this = CCycleOrder(); }

 private:
  struct SRun {
    uint64_t types = 0;  // sentence types that filled values
    bool position = false;
    bool Repeats(uint64_t bit) const { return position && (types & bit); }
    void Add(uint64_t bit, bool isPosition) {
      types |= bit;
      position = position || isPosition;
    }
  };
  static uint64_t Bit(int type) { return type > 0 && type < 64 ? uint64_t{1} << type : 0; }

  SRun m_current;  // since the last fix
  SRun m_epoch;    // since the cycle last repeated, wherever fixes were cut
  uint64_t m_valueTypes = 0;     // types seen filling values
  uint64_t m_positionTypes = 0;  // types seen filling per-cycle values
  uint64_t m_cycleTypes = 0;  // of the last whole cycle
};
