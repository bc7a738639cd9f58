// The traffic container fed by the traffic device's sentences: targets,
// alarms and their notices, the device's connection and the lost targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/Rp.h"
#include "flight/traffic/TrafficNotice.h"
#include "flight/traffic/TrafficSettings.h"
#include "input/device/InstrumentOutput.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/instrument/TrafficSink.h"
#include "platform/os/thread/sync.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/flight/support/queued_kinds.h"
#include "tests/flight/support/traffic_notices.h"
#include "tests/input/support/nmea_player.h"
#include "tests/support/test_paths.h"

namespace {
using mvtest::SeenNotice;

// What the container writes to the device.
struct SentLines : CInstrumentOutput {
  std::vector<std::string> lines;
  // Copies the bytes by their length, since the buffer belongs to the caller and need not end in a
  // zero. Returning true lets the container take every request as sent.
  bool Write(const uint8_t* bytes, int length, bool, bool) override {
    lines.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return true;
  }
};

// A line goes from the player through the registered handlers into the traffic sink, which is the
// container under test. A fix completed by the line then runs the per-fix pass, and the notices
// this queued are moved into `notices`. Lines written to the device end up in `sent`.
class TrafficContainer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected notice texts are in km and m, so the units must not depend on what another test
    // left active.
    units.SetMetricUnits();
    saved = g_activeUnits;
    g_activeUnits = &units;
    RegisterInstrumentHandlers();
    SetTrafficSink(&container);
    SetInstrumentOutput(&sent);
    // With the clock frozen, time passes only through MoveTicks, which lets the timeouts be tested
    // to the millisecond.
    plat::FreezeTicks(true);
    plat::SetTickOffset(0);
  }
  void TearDown() override {
    plat::SetTickOffset(0);
    plat::FreezeTicks(false);
    // The global pointers lead to members of this fixture and must be cleared before those are
    // destroyed.
    SetInstrumentOutput(nullptr);
    SetTrafficSink(nullptr);
    UnregisterInstrumentHandlers();
    g_activeUnits = saved;
  }

  // Plays the log: every fix goes through the per-fix pass.
  void Play(const std::string& name) {
    for (const std::string& line : mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/" + name)) Feed(line);
  }
  void Feed(const std::string& line) {
    // Not every line completes a fix. Comparing the count before and after runs the pass only when
    // this line added one.
    const size_t before = player.Fixes().size();
    player.Feed(line);
    if (player.Fixes().size() > before) container.UpdateTargets(player.Fixes().back());
    // Emptied after each line and appended, so `notices` holds everything since the start of the
    // test, in order, unless a test clears it.
    mvtest::TakeNotices(queue.queue, notices);
  }
  void FeedBody(const std::string& body) { Feed(mvtest::WithChecksum(body)); }
  std::vector<std::string> Titles(int kind) const {
    std::vector<std::string> out;
    for (const SeenNotice& n : notices)
      if (n.kind == kind) out.push_back(n.title);
    return out;
  }
  // The tick offset is absolute, so the steps are summed here and a test can state each wait by
  // itself.
  void MoveTicks(uint32_t ms) {
    tick += ms;
    plat::SetTickOffset(tick);
  }

  CUnitConverter units;
  CUnitConverter* saved = nullptr;
  mvtest::ScopedQueue queue;
  CRadarContainer container;
  SentLines sent;
  mvtest::NmeaPlayer player{5};
  std::vector<SeenNotice> notices;
  uint32_t tick = 0;
};

TEST_F(TrafficContainer, ExtendedStatusLogGivesTheTargetAndTwoAlarms) {
  Play("pflau-extended.nmea");
  ASSERT_EQ(container.GetCount(), 1);
  // Looked up in lower case; the container must find the target whatever the case of the id.
  CRp* target = container.FindOrCreate(L'G', L"aabb11", false);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->alarm, 2);
  EXPECT_EQ(target->relativeNorth, 200);
  EXPECT_EQ(target->relativeEast, 100);
  EXPECT_EQ(target->idClass, L'N');
  // The square root of 200² + 100² is 223.6; the tolerance allows for the way through latitude and
  // longitude.
  EXPECT_NEAR(target->distance, 223.6, 1.0);
  target->Unlock(ITF_LOCK_EXCLUSIVE);
  target->Release();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].title, "Traffic 3 o'clock");
  EXPECT_EQ(notices[0].body, "H.dist.:2.00km, V.dist.:Below 50m");
  EXPECT_EQ(notices[1].title, "Obstacle 11 o'clock");
  EXPECT_EQ(notices[1].body, "H.dist.:800m, V.dist.:Below 30m");
  for (const SeenNotice& n : notices) {
    EXPECT_EQ(n.kind, 7);
    EXPECT_EQ(n.priority, 200);
  }
  // Rising alarms speak: the warning tone, the kind, the clock position.
  EXPECT_EQ(std::vector<uint16_t>(notices[1].sounds.begin(), notices[1].sounds.begin() + 4),
            (std::vector<uint16_t>{50, 47, 19, 7}));
}

TEST_F(TrafficContainer, ApproachingPowerPlaneLogsRaiseTheAlarmStepByStep) {
  struct Case {
    const char* log;
    const char* firstTitle;
    const char* firstBody;
    size_t levelThree;  // notices at the highest level, each with sound
  };
  // pflaf01: the aircraft straight ahead; pflaf02: on the left, with one
  // line of two sentences run together that the reader drops.
  const Case cases[] = {{"pflaf01.nmea", "Traffic 12 o'clock", "H.dist.:1.89km, V.dist.:Above 1m", 9},
                        {"pflaf02.nmea", "Traffic 9 o'clock", "H.dist.:1.88km, V.dist.:Above 1m", 8}};
  for (const Case& c : cases) {
    // Both logs run through the same container, so the notices of the first must not count for the
    // second.
    notices.clear();
    Play(c.log);
    // The list also holds other kinds, such as the connection notice; only kind 7 is an alarm.
    std::vector<SeenNotice> alarms;
    for (const SeenNotice& n : notices)
      if (n.kind == 7) alarms.push_back(n);
    // Nine notices below the highest level, plus 9 or 8 at it: 18 for the first log and 17 for the
    // second.
    ASSERT_EQ(alarms.size(), 9 + c.levelThree) << c.log;  // levels 1, 2 and 3 while it closes in
    EXPECT_EQ(alarms.front().title, c.firstTitle) << c.log;
    // Level: the vertical distance 0 is told as just above.
    EXPECT_EQ(alarms.front().body, c.firstBody) << c.log;
    // Sound only when the level rises or stays at its highest.
    std::vector<bool> sounds;
    for (const SeenNotice& n : alarms) sounds.push_back(!n.sounds.empty());
    // Five notices at the first level and four at the second, each group with sound on its first
    // one only. The resize below fills the rest with true, as every notice at the third level
    // sounds.
    std::vector<bool> expected = {true, false, false, false, false, true, false, false, false};
    expected.resize(alarms.size(), true);
    EXPECT_EQ(sounds, expected) << c.log;
    EXPECT_TRUE(container.IsKestraConnected()) << c.log;
  }
}

TEST_F(TrafficContainer, TheFifthStatusConnectsAndAsksTheDeviceForItsState) {
  // Four are one short of a connection: no state change, and nothing is sent to the device yet.
  for (int i = 0; i < 4; ++i) FeedBody("$PFLAU,0,0,0,1,0,,0,,");
  EXPECT_FALSE(container.IsKestraConnected());
  EXPECT_TRUE(sent.lines.empty());
  FeedBody("$PFLAU,0,0,0,1,0,,0,,");
  EXPECT_TRUE(container.IsKestraConnected());
  EXPECT_EQ(Titles(50), std::vector<std::string>{"Radar connected"});
  // Read requests only: the device's stored settings are left alone.
  ASSERT_EQ(sent.lines.size(), 3u);
  // A search for the last match that may only start at position 0 is a test of the beginning, so
  // the checksum after the asterisk does not matter.
  EXPECT_EQ(sent.lines[0].rfind("$PFLAE,R*", 0), 0u);
  EXPECT_EQ(sent.lines[1].rfind("$PFLAC,R,CFLAGS*", 0), 0u);
  // One millisecond short of the 5 s after which the follow-up requests are due.
  MoveTicks(4999);
  FeedBody("$PFLAU,0,0,0,1,0,,0,,");
  EXPECT_EQ(sent.lines.size(), 3u);
  MoveTicks(1);
  // Requests go out while a status is handled, so moving the clock has to be followed by a
  // sentence.
  FeedBody("$PFLAU,0,0,0,1,0,,0,,");
  EXPECT_EQ(sent.lines.size(), 8u);  // the five follow-up requests
  // Brings the total to 300000 ms, five minutes after the first burst; its three requests go out
  // again, 8 + 3 = 11.
  MoveTicks(300000 - 5000);
  FeedBody("$PFLAU,0,0,0,1,0,,0,,");
  EXPECT_EQ(sent.lines.size(), 11u);  // the next burst
}

TEST_F(TrafficContainer, NinetySecondsWithoutStatusDisconnect) {
  for (int i = 0; i < 5; ++i) FeedBody("$PFLAU,0,0,0,1,0,,0,,");
  FeedBody("$PFLAC,A,CFLAGS,3");
  EXPECT_EQ(container.GetCFlags(), 3);
  // Exactly 90 s of silence still counts as connected; the one millisecond added below ends it.
  MoveTicks(90000);
  container.CheckConnections();
  EXPECT_TRUE(container.IsKestraConnected());
  MoveTicks(1);
  container.CheckConnections();
  // CheckConnections is called directly here, not through Feed, so its notice has to be collected
  // by hand.
  mvtest::TakeNotices(queue.queue, notices);
  EXPECT_FALSE(container.IsKestraConnected());
  // The flags belong to the device that is gone, so they return to unknown.
  EXPECT_EQ(container.GetCFlags(), -1);
  EXPECT_EQ(Titles(51), std::vector<std::string>{"Radar disconnected"});
  // The count of statuses starts again after a disconnection, so four are not enough this time
  // either.
  for (int i = 0; i < 4; ++i) FeedBody("$PFLAU,0,0,0,1,0,,0,,");
  EXPECT_FALSE(container.IsKestraConnected());
}

TEST_F(TrafficContainer, TargetsTimeOutAfterTheLostTime) {
  FeedBody("$PFLAA,0,500,200,30,2,AABB11,120,5,10,0.5,1");
  CGpsFix fix = mvtest::GoodFix(0);
  container.UpdateTargets(fix);  // the position update stamps the time
  ASSERT_EQ(container.GetCount(), 1);
  container.UpdateTargets(mvtest::GoodFix(120));
  EXPECT_EQ(container.GetCount(), 1);  // exactly 120 s old stays
  container.UpdateTargets(mvtest::GoodFix(121));
  EXPECT_EQ(container.GetCount(), 0);
}

TEST_F(TrafficContainer, DeviceErrorsWarnOnlyWhenTheyGetWorse) {
  struct Case {
    std::vector<int> severities;
    size_t notices;
  };
  // A severity of 1 gives no notice, a rise from 2 to 3 gives one for each step, and a repeated 3
  // gives only the first.
  const Case cases[] = {{{1}, 0}, {{2, 3}, 2}, {{3, 3}, 1}};
  for (const Case& c : cases) {
    // The container remembers the last severity, so each case needs one without a past.
    CRadarContainer fresh;
    notices.clear();
    for (int s : c.severities) {
      // The code is shown in hexadecimal: 0x11 appears as "code 11", not as 17.
      fresh.OnDeviceError(s, 0x11);
      mvtest::TakeNotices(queue.queue, notices);
    }
    EXPECT_EQ(notices.size(), c.notices);
    if (!notices.empty()) EXPECT_EQ(notices[0].body.find("code 11") != std::string::npos, true) << notices[0].body;
  }
}

TEST_F(TrafficContainer, SoftwareExpiryReadsDayMonthYear) {
  container.SetSwExpiry("31.12.2024");
  double days = 0;
  ASSERT_TRUE(DateFromYmd(2024, 12, 31, days));
  EXPECT_EQ(container.GetSwExpiryDate(), days);
  // Another order of the parts is refused, and the date stored before is cleared with it.
  container.SetSwExpiry("2024.12.31");
  EXPECT_EQ(container.GetSwExpiryDate(), -16384.0);
}

TEST(TrafficNotices, ClockPositionsAndSilentAdvisories) {
  // Each hour covers 30 degrees around its centre, so 15 is already 1 o'clock and 345 still 12.
  // Whole turns are taken off first: -20 becomes 340, hence 11; 810 becomes 90, hence 3; and 1e11,
  // too large for a 32-bit integer, leaves 280, hence 9.
  const std::pair<double, int> clocks[] = {{0, 12},   {14, 12}, {15, 1},  {44, 1},    {345, 12},
                                           {359, 12}, {-20, 11}, {90, 3}, {810, 3}, {1e11, 9}};
  for (auto [bearing, clock] : clocks) EXPECT_EQ(traffic::ClockPosition(bearing), clock) << bearing;
  STrafficSettings settings;
  auto obstacle = traffic::MakeTrafficNotice({0, 100, 500, 3, "X", true}, settings);
  ASSERT_TRUE(obstacle);
  EXPECT_EQ(obstacle->title, L"Obstacle");  // bearing 0 of an obstacle is none
  EXPECT_FALSE(traffic::MakeTrafficNotice({0, 100, 500, 256, "X", true}, settings));
  // Switching the information off silences the advisory of type 4. With it on, the bearing of 60
  // below gives 2 o'clock.
  settings.radarInfo = false;
  EXPECT_FALSE(traffic::MakeTrafficNotice({30, 100, 500, 4, "X", true}, settings));
  settings.radarInfo = true;
  auto advisory = traffic::MakeTrafficNotice({60, 300, 500, 4, "X", true}, settings);
  ASSERT_TRUE(advisory);
  EXPECT_EQ(advisory->title, L"New traffic 2 o'clock");
}
}  // namespace

// Offsets no integer holds are no position, not garbage metres.
TEST_F(TrafficContainer, OffsetsBeyondAnyIntegerAreLeftUnset) {
  // The three offsets are 1e11, -1e11 and 1e13, beyond 32 bits. The target itself is still
  // created, only without a relative position.
  FeedBody("$PFLAA,0,100000000000,-100000000000,10000000000000,2,AABB11,0,,0,0,1");
  CRp* target = container.FindOrCreate(L'G', L"AABB11", false);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->relativeNorth, CRp::kUnsetInt);
  EXPECT_EQ(target->relativeEast, CRp::kUnsetInt);
  EXPECT_EQ(target->relativeVertical, CRp::kUnsetInt);
  target->Unlock(ITF_LOCK_EXCLUSIVE);
  target->Release();
}

// Offsets beyond the device's data port (16 bits signed) are refused, not
// drawn 40 km away; those within stay.
TEST_F(TrafficContainer, OffsetsBeyondTheDevicesRangeAreLeftUnset) {
  // Each offset is judged by itself: 40000 and -33000 lie outside -32768 to 32767 and stay unset,
  // while -32767 between them is kept.
  FeedBody("$PFLAA,0,40000,-32767,-33000,2,AABB12,0,,0,0,1");
  CRp* target = container.FindOrCreate(L'G', L"AABB12", false);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->relativeNorth, CRp::kUnsetInt);
  EXPECT_EQ(target->relativeEast, -32767);
  EXPECT_EQ(target->relativeVertical, CRp::kUnsetInt);
  target->Unlock(ITF_LOCK_EXCLUSIVE);
  target->Release();
}
