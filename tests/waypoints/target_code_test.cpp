// The recent-target lists and the target code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/os/thread/sync.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetCode.h"
#include "waypoints/target/TargetData.h"

using namespace wptest;

namespace {

// Drives one recent-target list by choosing targets at faked times, then turns positions given as
// distance and bearing from a reference point into codes and back. The first fixture moves the
// tick counter instead of sleeping, so the waits decide which choices merge. The second keeps the
// reference point and shift in live settings, which the code functions read without being handed
// them. The tick offset and the traffic source outlive a test, so they are put back after use.
constexpr double kDeg = geo::kDegToRad;

class RecentTargetsTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::SetTickOffset(0); }
  // Moves the tick counter on by ms.
  void Wait(uint32_t ms) {
    // SetTickOffset is given the sum of the waits so far, not the step: two waits of 2000 pass
    // 2000 and then 4000.
    m_offset += ms;
    plat::SetTickOffset(m_offset);
  }
  void Choose(const std::wstring& name, double lat) {
    CTargetDataBase target;
    target.kind = kTargetWaypoint;
    target.name = name;
    target.latitude = lat * kDeg;
    target.longitude = 10.0 * kDeg;
    m_list.Add(target);
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < m_list.GetCount(); ++i) names.push_back(m_list.GetEntry(i)->name);
    return names;
  }

  CRecentTargets m_list;
  uint32_t m_offset = 0;
};

TEST_F(RecentTargetsTest, TargetsChosenInQuickSuccessionReplaceEachOther) {
  Choose(L"Old", 45.0);
  // A minute keeps Old out of reach of the replacement. A, B and C follow at 60, 62 and 64 s, so
  // each later one takes the place of the one before.
  Wait(60000);
  Choose(L"A", 46.0);
  Wait(2000);
  Choose(L"B", 47.0);
  Wait(2000);
  Choose(L"C", 48.0);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Old", L"C"}));
}

TEST_F(RecentTargetsTest, ChoosingATargetAgainMovesItToTheEndWithItsStamp) {
  Choose(L"A", 46.0);
  const uint32_t stampA = m_list.GetEntry(0)->stamp;
  Wait(30000);
  Choose(L"B", 47.0);
  Wait(60000);
  Choose(L"A", 46.0);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"B", L"A"}));
  // The stamp stays that of the first choice at 0 s, although A was chosen again at 90 s.
  EXPECT_EQ(m_list.GetEntry(1)->stamp, stampA);
}

// The target of an earlier run stays when the pilot chooses one at once
// after the start, and comes before anything chosen in this run.
TEST_F(RecentTargetsTest, ATargetOfAnEarlierRunIsNotReplacedByOneChosenAtOnce) {
  CTargetDataBase kept;
  kept.kind = kTargetWaypoint;
  kept.name = L"Kept";
  kept.latitude = 45.0 * kDeg;
  kept.longitude = 10.0 * kDeg;
  m_list.AddEarlier(kept);
  Wait(1000);
  Choose(L"A", 46.0);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Kept", L"A"}));
  m_list.AddEarlier(kept);  // its place is there already
  kept.name = L"Older";
  kept.latitude = 44.0 * kDeg;
  // A target not yet listed goes in front of the other earlier ones, so they are to be added
  // newest first.
  m_list.AddEarlier(kept);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Older", L"Kept", L"A"}));
}

TEST_F(RecentTargetsTest, TheEleventhTargetPushesTheOldestOut) {
  for (int i = 0; i < 11; ++i) {
    Choose(L"T" + std::to_wstring(i), 40.0 + i);
    Wait(11000);
  }
  // Eleven choices, T0 to T10, leave T1 to T10. The 11 s between them is long enough that none
  // replaces its neighbour.
  ASSERT_EQ(m_list.GetCount(), CRecentTargets::kCapacity);
  EXPECT_EQ(m_list.GetEntry(0)->name, L"T1");
  EXPECT_EQ(m_list.GetEntry(9)->name, L"T10");
}

TEST_F(RecentTargetsTest, LostTrafficIsDropped) {
  for (const wchar_t* code : {L"DD1234", L"DD9999"}) {
    CTargetDataBase target;
    target.kind = kTargetTraffic;
    target.code = code;
    target.latitude = code[2] == L'1' ? 0.1 : 0.2;
    m_list.Add(target);
    Wait(11000);
  }
  m_list.PurgeLostTraffic();
  EXPECT_EQ(m_list.GetCount(), 2) << "without the traffic module nothing can be told lost";
  SetTrafficCodesSource([] { return std::vector<std::wstring>{L"DD9999"}; });
  m_list.PurgeLostTraffic();
  // Taken out before the assertion, which returns from the test when it fails and would leave the
  // source set for later tests.
  SetTrafficCodesSource(nullptr);
  ASSERT_EQ(m_list.GetCount(), 1);
  EXPECT_EQ(m_list.GetEntry(0)->code, L"DD9999");
}

// The reference point at 46 N 10 E and the digit shift.
class TargetCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_live.Settings().team.origLat = 46.0 * kDeg;
    m_live.Settings().team.origLon = 10.0 * kDeg;
  }
  std::wstring CodeAt(double distance, double bearingDeg) {
    double lon = 0, lat = 0;
    Destination(lon, lat, 10.0 * kDeg, 46.0 * kDeg, distance, bearingDeg * kDeg);
    return FormatTargetCode(lon, lat);
  }
  CLiveSettings m_live;
};

// A bearing step is 360/1296 degrees and a distance step 100 m, both cut down: 90.01 degrees gives
// 324.04, so 324, and 12350 m gives 123.
TEST_F(TargetCodeTest, Formats) {
  // Bearing value 324 (digits 9 and 0), distance value 123 (3 and F).
  EXPECT_EQ(CodeAt(12350, 90.01), L"903F");
  EXPECT_EQ(CodeAt(50, 0.1), L"000") << "one zero digit in front of a one-digit bearing";
  EXPECT_EQ(FormatTargetCode(kUnset, 46.0 * kDeg), L"----");
  m_live.Settings().team.origLat = kUnset;
  EXPECT_EQ(CodeAt(12350, 90.01), L"----");
}

TEST_F(TargetCodeTest, ParsesAndRefuses) {
  CTargetDataBase target;
  ASSERT_TRUE(ParseTargetCode(target, L"903F"));
  double d = 0, b = 0;
  DistanceBearing(d, b, 10.0 * kDeg, 46.0 * kDeg, target.longitude, target.latitude);
  // The fraction of a step is lost in the code: 12350 m comes back as 12300 m.
  EXPECT_NEAR(d, 12300.0, 0.5);
  EXPECT_NEAR(b, 90.0 * kDeg, 1e-6);

  EXPECT_FALSE(ParseTargetCode(target, L"90")) << "too short";
  EXPECT_EQ(target.latitude, kUnset);
  // A character that is no digit gives no position at all, not a bogus one.
  for (const wchar_t* bad : {L"9$3F", L"90-F", L"903?"}) {
    // A value other than kUnset, so that the check below shows the parser itself cleared it.
    target.latitude = 1.0;
    EXPECT_FALSE(ParseTargetCode(target, bad)) << bad;
    EXPECT_EQ(target.latitude, kUnset) << bad;
  }
  EXPECT_EQ(TargetCodeToValue(L"9Z", 0), 9 * 36 + 35);
  EXPECT_EQ(TargetCodeToValue(L"9-", 0), kTargetCodeInvalid);
  EXPECT_EQ(TargetCodeToValue(L"ZZZZZZZZZZZZ", 0), kTargetCodeInvalid) << "beyond 32 bits";
}

TEST_F(TargetCodeTest, ShiftedCodesDecodeToTheSamePlace) {
  m_live.Settings().team.pwd = 17;
  for (double bearing : {5.1, 123.4, 359.0}) {
    const std::wstring code = CodeAt(48765, bearing);
    EXPECT_NE(code.substr(0, 2), L"00");
    CTargetDataBase target;
    ASSERT_TRUE(ParseTargetCode(target, code)) << code;
    double d = 0, b = 0;
    DistanceBearing(d, b, 10.0 * kDeg, 46.0 * kDeg, target.longitude, target.latitude);
    EXPECT_NEAR(d, 48700.0, 0.5) << code;
    // 5.1 degrees is step 18.36; step 18 decodes to 5.0 degrees.
    EXPECT_NEAR(b, std::floor(bearing * 1296 / 360) * 360 / 1296 * kDeg, 1e-6) << code;
  }
  // The shift wraps at 36: 0 + 17 is H, and 35 + 1 is 0 again.
  EXPECT_EQ(ValueToTargetCode(0, 17), L"H");
  EXPECT_EQ(ValueToTargetCode(35, 1), L"0");
  EXPECT_EQ(CleanTargetCode(L" 9a-3f ", 3), L"9A3");
}

TEST_F(TargetCodeTest, CodePointFillsAKindThreeTarget) {
  CTargetCodePoint point(L"903F");
  CTargetDataBase target;
  target.SetFrom(&point, false);
  EXPECT_EQ(target.kind, kTargetCode);
  EXPECT_EQ(target.name, L"903F");
  // No source is kept, so the point may live on the stack.
  EXPECT_EQ(target.source, nullptr);
  EXPECT_NE(target.latitude, kUnset);
}

}  // namespace
