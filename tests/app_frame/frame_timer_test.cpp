// The 100 ms beat: kept on the tick counter, so late, bunched or stalled timer
// messages neither lose periods nor let the beat drift; and the order of the
// jobs of one period.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "app/frame/FrameSchedule.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/window/window.h"
#include "tests/app_frame/support/frame_fixture.h"

namespace {

struct BeatCase {
  const char* what;
  uint32_t start;
  std::vector<uint32_t> arrivals;  // ticks at which the timer message arrives
  std::vector<uint32_t> due;       // periods due at each
};

TEST(FrameSchedule, PeriodsDueFollowTheTickCounterNotTheMessages) {
  const std::vector<BeatCase> cases = {
      {"on time", 1000, {1100, 1200, 1300}, {1, 1, 1}},
      {"early messages run nothing", 1000, {1050, 1099, 1100}, {0, 0, 1}},
      {"late messages keep the phase", 1000, {1130, 1230, 1299, 1300}, {1, 1, 0, 1}},
      {"bunched: one message for three periods", 1000, {1310, 1400}, {3, 1}},
      {"a stall longer than a second drops the rest but keeps the phase", 1000, {6050, 6100}, {10, 1}},
      {"across the counter's wrap", 0xFFFFFF00u, {0xFFFFFF64u, 0x00000008u, 0x0000002Cu}, {1, 1, 1}},
  };
  for (const BeatCase& c : cases) {
    CFrameSchedule schedule(100);
    schedule.Start(c.start);
    std::vector<uint32_t> got;
    for (uint32_t at : c.arrivals) got.push_back(schedule.Due(at));
    EXPECT_EQ(got, c.due) << c.what;
  }
}

class FrameTimer : public mvtest::FrameTest {};

// Ten seconds of timer messages arriving at uneven moments, as on a loaded
// machine: exactly one run of the periodic work per 100 ms of ticks.
TEST_F(FrameTimer, PeriodicWorkRunsTenTimesASecondWithoutDrift) {
  OpenFrame(240, 320);
  const std::vector<uint32_t> gaps = {130, 70, 100, 240, 10, 90, 160, 40, 310, 50};
  uint32_t elapsed = 0;
  while (elapsed < 10000) {
    for (uint32_t gap : gaps) {
      Advance(gap);
      elapsed += gap;
    }
  }
  const auto firsts = std::count(app.jobs.begin(), app.jobs.end(), 'F');
  EXPECT_EQ(firsts, elapsed / 100) << "after " << elapsed << " ms";
}

TEST_F(FrameTimer, OnePeriodRunsTheOthersJobsAroundTheFramesOwnThenThePane) {
  OpenFrame(240, 320);
  Advance(100);
  EXPECT_EQ(app.jobs, "FLP");
  app.jobs.clear();
  Advance(250);
  EXPECT_EQ(app.jobs, "FLPFLP");
  app.jobs.clear();
  plat::SendMessage(hwnd, plat::WM_TIMER, 7, 0);
  EXPECT_EQ(app.jobs, "") << "another timer of the frame is not the beat";
}

}  // namespace
