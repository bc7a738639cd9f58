// The audio vario measured from the samples it makes: pitch from the zero
// crossings, beep lengths from the runs of sound and silence.
#include "flight/sound/VarioTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
constexpr int kRate = 22050;

struct Measured {
  double frequency = 0;  // Hz, inside the beeps
  double onMs = 0;       // typical beep
  double offMs = 0;      // typical gap; 0 for a continuous tone
  bool silent = true;
};

Measured Measure(CVarioTone& tone, double seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
  for (size_t at = 0; at < samples.size(); at += 220)
    tone.Fill(samples.data() + at, static_cast<int>(std::min<size_t>(220, samples.size() - at)));
  Measured m;
  // Runs of non-zero and zero samples; the first beep and the last runs are cut off.
  std::vector<std::pair<bool, int>> runs;
  for (int16_t s : samples) {
    const bool on = s != 0;
    if (runs.empty() || runs.back().first != on) runs.push_back({on, 0});
    ++runs.back().second;
  }
  long crossings = 0, onSamples = 0;
  int previous = 0;
  for (int16_t s : samples) {
    if (s == 0) continue;
    m.silent = false;
    ++onSamples;
    if (previous != 0 && (previous < 0) != (s < 0)) ++crossings;
    previous = s;
  }
  if (m.silent) return m;
  m.frequency = crossings / 2.0 / (onSamples / double(kRate));
  // A single zero sample inside a beep is a zero crossing of the wave, not a gap.
  std::vector<int> ons, offs;
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    if (!runs[i].first && runs[i].second > 3) offs.push_back(runs[i].second);
  }
  int run = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].first || runs[i].second <= 3) {
      run += runs[i].second;
    } else {
      if (run > 0) ons.push_back(run);
      run = 0;
    }
  }
  if (ons.size() > 2) m.onMs = ons[1] * 1000.0 / kRate;
  if (offs.size() > 1) m.offMs = offs[1] * 1000.0 / kRate;
  return m;
}
}  // namespace

TEST(VarioTone, PitchAndBeepsFollowTheClimbRate) {
  // Expected from the documented mapping: w = ln(1 + |v|) / ln(11); pitch from
  // 600 Hz toward 2200 Hz (climb) or 200 Hz (sink); period 600 ms falling to
  // 100 ms; beeps 3/4 of the period in a climb, a continuous tone in sink.
  const struct {
    const char* what;
    double v;
    bool useSilence;
    bool flying;
    bool silent;
  } cases[] = {
      {"zero without the silence band", 0.0, false, true, false},
      {"zero in the silence band", 0.0, true, true, true},
      {"weak climb on the ground", 0.3, true, false, true},
      {"weak climb in flight", 0.3, true, true, false},
      {"two metres", 2.0, true, true, false},
      {"full climb", 10.0, true, true, false},
      {"beyond full climb", 25.0, true, true, false},
      {"sink in the band", -3.0, true, true, true},
      {"full sink", -10.0, true, true, false},
      {"no value", -16384.0, false, true, true},
  };
  for (const auto& c : cases) {
    CVarioTone tone;
    tone.SetSilence(-5.0, 0.01, 0.4, c.useSilence);
    tone.SetValue(c.v, false, c.flying);
    tone.StartPhaseAtTarget();
    const Measured m = Measure(tone, 3.0);
    ASSERT_EQ(m.silent, c.silent) << c.what;
    if (c.silent) continue;
    const double v = std::fmax(-10.0, std::fmin(10.0, c.v));
    const double w = std::log(1 + std::fabs(v)) / std::log(11.0);
    const double frequency = 600 + ((v > 0 ? 2200 : 200) - 600) * w;
    const double period = 600 - 500 * w;
    EXPECT_NEAR(m.frequency, frequency, frequency * 0.012) << c.what;
    if (v >= 0) {
      EXPECT_NEAR(m.onMs, period * 0.75, 1.0) << c.what;
      EXPECT_NEAR(m.offMs, period * 0.25, 1.0) << c.what;
    } else {
      EXPECT_EQ(m.offMs, 0.0) << c.what << ": continuous";
    }
  }
}

TEST(VarioTone, MuteLeavesOnlyTheTestSweep) {
  CVarioTone tone;
  tone.SetMute(true);
  tone.SetValue(3.0, false, true);
  EXPECT_TRUE(Measure(tone, 1.0).silent);
  tone.SetValue(3.0, true, true);
  EXPECT_FALSE(Measure(tone, 1.0).silent);
}

TEST(VarioTone, SilenceFadesOutAndGoesIdle) {
  CVarioTone tone;
  tone.SetValue(10.0, false, true);
  EXPECT_TRUE(tone.TakeRestart()) << "a tone from idle resets the output first";
  tone.StartPhaseAtTarget();
  int16_t buffer[220];
  for (int i = 0; i < 10; ++i) tone.Fill(buffer, 220);
  EXPECT_FALSE(tone.IsIdle());
  tone.SetValue(-16384.0, false, true);
  for (int i = 0; i < 3 && !tone.IsIdle(); ++i) tone.Fill(buffer, 220);
  EXPECT_TRUE(tone.IsIdle());
  // No jump to silence: the last sound samples fall off step by step.
  EXPECT_TRUE(Measure(tone, 0.2).silent);
}

TEST(VarioTone, TheSpeedToFlyToneMapsTheSpeedLinearly) {
  // w = |v| / 60 km/h, at most 1; pitch from 550 Hz toward 2000 Hz (too fast)
  // or 250 Hz (too slow); period 1400 ms falling to 600 ms (too fast) or
  // 500 ms (too slow); beeps of 125 ms; silent within +-5 km/h.
  const struct {
    const char* what;
    double kmh;
    bool silent;
  } cases[] = {
      {"on the speed to fly", 0.0, true},        {"4 km/h too fast", 4.0, true},
      {"4 km/h too slow", -4.0, true},           {"20 km/h too fast", 20.0, false},
      {"30 km/h too slow", -30.0, false},        {"60 km/h too fast", 60.0, false},
      {"beyond the scale, too fast", 90.0, false},
  };
  for (const auto& c : cases) {
    CVarioTone tone;
    tone.SetStfValue(c.kmh / 3.6);
    tone.StartPhaseAtTarget();
    const Measured m = Measure(tone, 6.0);
    ASSERT_EQ(m.silent, c.silent) << c.what;
    if (c.silent) continue;
    const double w = std::fmin(std::fabs(c.kmh) / 60.0, 1.0);
    const double frequency = 550 + ((c.kmh > 0 ? 2000 : 250) - 550) * w;
    const double period = c.kmh > 0 ? 1400 - 800 * w : 1400 - 900 * w;
    EXPECT_NEAR(m.frequency, frequency, frequency * 0.012) << c.what;
    EXPECT_NEAR(m.onMs, 125.0, 1.0) << c.what;
    EXPECT_NEAR(m.offMs, period - 125.0, 1.0) << c.what;
  }
  CVarioTone unknown;
  unknown.SetStfValue(-16384.0);
  EXPECT_TRUE(Measure(unknown, 1.0).silent) << "no speed";
  // Muted, the speed is not sounded either.
  CVarioTone muted;
  muted.SetMute(true);
  muted.SetStfValue(20.0 / 3.6);
  EXPECT_TRUE(Measure(muted, 1.0).silent);
}
