#include "core/thread/TickCount.h"

#include <gtest/gtest.h>

#include "platform/os/thread/sync.h"

namespace {

TEST(TickCount, DifferencesAcrossTheWrap) {
  const uint32_t cases[][3] = {
      {100, 100, 0},
      {100, 350, 250},
      {4294967040u, 256, 511},  // wrapped: one less than the modular 512
      {100, 50, 4294967245u},
      {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) EXPECT_EQ(TickDiff(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(TickCount, TicksSinceHandsBackTheTickItRead) {
  const uint32_t real = plat::GetTickCount();
  plat::SetTickOffset(0u - real - 3);  // a few milliseconds before the counter wraps
  const uint32_t start = plat::GetTickCount();
  uint32_t now = start;
  while (now >= start) TicksSince(start, &now);  // spin until the counter has wrapped
  const uint32_t elapsed = TicksSince(start, &now);
  plat::SetTickOffset(0);
  EXPECT_EQ(elapsed, now - start - 1);
  EXPECT_LT(elapsed, 1000u);
}

}  // namespace
