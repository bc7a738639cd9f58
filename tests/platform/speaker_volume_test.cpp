// The speaker volume: the percent the pilot sets becomes the 16-bit level of
// both channels, and every sample played is scaled by it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/os/system/speaker_volume.h"

namespace {

class SpeakerVolume : public ::testing::Test {
 protected:
  void TearDown() override { plat::SetSpeakerVolume(100); }
};

TEST_F(SpeakerVolume, PercentBecomesTheLevelClampedAndRounded) {
  struct Case {
    double percent;
    uint16_t level;
  };
  const Case cases[] = {{150, 65535}, {100, 65535}, {-5, 0}, {0, 0}, {60, 39321}, {50, 32768}, {0.0007, 0}, {0.0008, 1}};
  for (const Case& c : cases) {
    plat::SetSpeakerVolume(c.percent);
    EXPECT_EQ(plat::GetSpeakerLevel(), c.level) << c.percent;
  }
  plat::SetSpeakerVolume(60);
  EXPECT_DOUBLE_EQ(plat::GetSpeakerVolume(), 60.0);
}

// 60 %: 32767 x 0.6 = 19660.2 and -32768 x 0.6 = -19660.8; at full volume
// nothing changes, at 0 everything is silent.
TEST_F(SpeakerVolume, SamplesAreScaledToTheNearestValueAlikeForBothSigns) {
  struct Case {
    double percent;
    std::vector<int16_t> in, out;
  };
  const Case cases[] = {
      {60, {1000, -1000, 32767, -32768, 1, -1, 0}, {600, -600, 19660, -19661, 1, -1, 0}},
      {100, {32767, -32768, 123}, {32767, -32768, 123}},
      {0, {32767, -32768, 123}, {0, 0, 0}},
      {10, {5, -5, 4, -4}, {1, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    plat::SetSpeakerVolume(c.percent);
    std::vector<int16_t> samples = c.in;
    plat::ScaleToSpeakerVolume(samples.data(), static_cast<int>(samples.size()));
    EXPECT_EQ(samples, c.out) << c.percent;
  }
}

}  // namespace
