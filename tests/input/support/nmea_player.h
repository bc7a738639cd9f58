#pragma once
// Plays NMEA lines into a source the way the Reader's passes would: every
// line through the checks and the dispatcher, a fix made when the cycle-end
// sentence has come. The tick advances by a fixed step per cycle.
#include <cstdint>
#include <string>
#include <vector>

#include "input/fix/GpsFix.h"
#include "input/nmea/NmeaSentence.h"
#include "input/source/InputSource.h"

namespace mvtest {

// Each line with its CR LF.
std::vector<std::string> ReadNmeaLines(const std::string& path);
// The line with its checksum recomputed ("$GPRMC,...*hh\r\n" from "$GPRMC,...").
std::string WithChecksum(const std::string& body);

class NmeaPlayer {
 public:
  explicit NmeaPlayer(int cycleEndType = 5, uint32_t firstTick = 1000000, uint32_t cycleMs = 1000)
      : m_cycleEnd(cycleEndType), m_tick(firstTick), m_cycleMs(cycleMs) {
    m_source.GetValues().SetCurrentTick(m_tick);
  }

  // The line's result of ProcessNmeaLine; a fix is appended at the cycle end.
  int Feed(const std::string& line);
  void FeedAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Feed(line);
  }
  void AdvanceTick(uint32_t ms) {
    m_tick += ms;
    m_source.GetValues().SetCurrentTick(m_tick);
  }

  CInputSource& Source() { return m_source; }
  const std::vector<CGpsFix>& Fixes() const { return m_fixes; }
  int Dropped() const { return m_dropped; }

 private:
  CInputSource m_source;
  CNmeaSentence m_sentence;
  std::vector<CGpsFix> m_fixes;
  int m_cycleEnd;
  uint32_t m_tick;
  uint32_t m_cycleMs;
  int m_dropped = 0;
};

}  // namespace mvtest
