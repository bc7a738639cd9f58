// The Reader thread parses every sentence: parsing, dispatch and fix assembly
// must not touch the heap once running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/input/support/nmea_player.h"
#include "input/source/NmeaLine.h"
#include "tests/support/test_paths.h"

namespace {
// Kept per thread, so that allocations made by other threads of the test program are not counted.
thread_local bool t_counting = false;
thread_local int t_allocations = 0;
}  // namespace

// Replaces the allocator of the whole test binary; the default array form calls it too. malloc(0)
// may return null, which would read as out of memory here, so size 0 asks for one byte.
void* operator new(std::size_t size) {
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(NmeaHotPath, NoHeapAllocationPerSentence) {
  const auto lines = mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
  const auto traffic = mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/pflaf02.nmea");
  CInputSource source;
  CNmeaSentence sentence;
  CGpsFix fix;
  uint32_t tick = 1000000;
  auto play = [&](const std::vector<std::string>& log) {
    for (const std::string& line : log) {
      const int type = ProcessNmeaLine(source, sentence, line.data(), static_cast<int>(line.size()));
      if (type == 5) {
        source.MakeFix(fix, tick);
        source.OnFixTaken();
        // Each fix moves the source's clock on by a second: the first is made at tick 1000000, the
        // second at 1001000.
        source.GetValues().SetCurrentTick(tick += 1000);
      }
    }
  };
  play(traffic);  // first use of the statics
  t_counting = true;
  play(lines);
  play(traffic);
  t_counting = false;
  EXPECT_EQ(t_allocations, 0);
}
