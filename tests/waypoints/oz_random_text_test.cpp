// Random and damaged zone texts: none may crash, hang or leave the zone
// with more than its bounds allow.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fuzz/zone_text_input.h"

namespace {

// Strings 0 to 39 parts together. About one part in four is a raw byte from 0 to 255, NUL
// included; the others are whole keys, units and extreme numbers such as 1e308, so many texts get
// as far as the value parsing.
std::string RandomZoneText(std::mt19937& rng) {
  static const char* const pieces[] = {"OZ=0,", "Style=", "R1=", "R2=", "A1=", "A2=", "A12=", "SpeedStyle=",
                                       "Maxa=", "Line=", "AAT=", "Autonext=", "Lat=", "Lon=", "km", "m", "nm",
                                       "\"", ",", "-", "1e308", "-16384", "4730.500N", "01205.250W", "180",
                                       "-45", "0.4", "99999999999", "=", " "};
  std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string text;
  const int n = rng() % 40;
  for (int i = 0; i < n; ++i) {
    if (rng() % 4 == 0)
      text += char(byte(rng));
    else
      text += pieces[piece(rng)];
  }
  return text;
}

TEST(OzRandomText, EveryTextReadsWritesAndSteps) {
  // The fixed seed repeats the same 600 texts on each run with the same standard library, so a
  // failure can be replayed.
  std::mt19937 rng(20);
  for (int i = 0; i < 600; ++i) {
    const std::string text = RandomZoneText(rng);
    SCOPED_TRACE(text);
    mvfuzz::ZoneText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
}

}  // namespace
