// Random bytes and mangled real lines into the NMEA input, bounded: no crash
// and no sanitizer report (the libFuzzer program fuzz/nmea.cpp goes further).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/nmea_input.h"
#include "tests/input/support/nmea_player.h"
#include "tests/support/test_paths.h"

namespace {
// Mostly characters that sentences are made of, so that more input gets past the first checks,
// plus two bytes above 0x7F for code that treats char as signed.
const char kInteresting[] = "$!@#%|*,.-+0123456789ANSEWVTMFKGPRCLAGSV\r\n\x80\xFF";
}

TEST(FuzzNmea, RandomBytesBiasedToSentenceCharacters) {
  // The fixed seed repeats the same run, so a failure can be reproduced.
  std::mt19937 rng(20101028);
  std::uniform_int_distribution<int> length(0, 600);
  std::bernoulli_distribution interesting(0.8);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(static_cast<size_t>(length(rng)), '\0');
    // About four bytes in five come from the list; the - 1 keeps its closing zero out of the draw.
    for (char& b : bytes)
      b = interesting(rng) ? kInteresting[rng() % (sizeof kInteresting - 1)] : static_cast<char>(rng());
    mvfuzz::FuzzNmeaInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

TEST(FuzzNmea, RealLinesWithBytesChanged) {
  const std::vector<std::string> lines = mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/pflaf02.nmea");
  // Must stop the test here: an empty list would make the modulo below divide by zero.
  ASSERT_FALSE(lines.empty());
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (int i = 0; i < 6; ++i) bytes += lines[rng() % lines.size()];
    for (int i = 0; i < 4; ++i) bytes[rng() % bytes.size()] = kInteresting[rng() % (sizeof kInteresting - 1)];
    mvfuzz::FuzzNmeaInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}
