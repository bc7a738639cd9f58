/*
 * Reads logs as sentence lines and drives them through the source under test, taking one fix
 * whenever the cycle-end sentence arrives.
 */
#include "tests/input/support/nmea_player.h"

#include <cstdio>
#include <fstream>

#include "input/source/NmeaLine.h"

namespace mvtest {

std::vector<std::string> ReadNmeaLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the LF; dropping a CR here keeps it from being doubled below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line + "\r\n");
  }
  return lines;
}

std::string WithChecksum(const std::string& body) {
  unsigned sum = 0;
  // Starts at 1 because the checksum leaves out the '$'.
  for (size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return body + tail;
}

int NmeaPlayer::Feed(const std::string& line) {
  const int type = ProcessNmeaLine(m_source, m_sentence, line.data(), static_cast<int>(line.size()));
  if (type == nmea::kLineDropped) ++m_dropped;
  if (type == m_cycleEnd) {
    CGpsFix fix;
    m_source.MakeFix(fix, m_tick);
    m_source.OnFixTaken();
    m_fixes.push_back(fix);
    // Last, so the fix carries the tick of its own cycle.
    AdvanceTick(m_cycleMs);
  }
  return type;
}

}  // namespace mvtest
