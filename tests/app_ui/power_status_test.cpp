/*
 * Feeds the power status code from a folder of small text files and checks the record read from
 * them, the display texts, the polling intervals, the battery notices and the voltage table.
 * Supplies rewrites the folder, PollAfter moves a frozen clock on and polls, and the tests then
 * look at the status the poll has kept. New files therefore show in the kept status only once a
 * read is due. Folder root, clock and kept status are process-wide, so they are reset both before
 * and after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/ui/shell/PowerStatus.h"
#include "config/settings/Settings.h"
#include "platform/os/system/power_status.h"
#include "platform/os/thread/sync.h"
#include "tests/app_ui/support/fake_ui_host.h"
#include "tests/support/test_paths.h"

namespace {

using Files = std::map<std::string, std::string>;  // "BAT0/capacity" -> "45"

// A power-supply folder of the test's own in place of the kernel's.
class PowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = mvtest::MakeTempDir("power");
    plat::SetPowerSupplyRoot(m_root);
    plat::SetTickOffset(0);
    plat::FreezeTicks(true);  // the repeat intervals are checked to the millisecond
    // Drops what an earlier test polled: its read time belongs to other ticks and would upset the
    // intervals counted from 0.
    ResetPowerStatus();
    CreateGlobalSettings();
  }
  void TearDown() override {
    DeleteGlobalSettings();
    plat::SetPowerSupplyRoot("");
    plat::FreezeTicks(false);
    plat::SetTickOffset(0);
    ResetPowerStatus();
    std::filesystem::remove_all(m_root);
  }
  // The whole folder is replaced, so a file not named in the list is really absent, even if the
  // previous call wrote it. An empty list leaves an empty folder, which can still be read, unlike
  // a missing one.
  void Supplies(const Files& files) {
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root);
    for (const auto& [name, content] : files) {
      const std::filesystem::path path = std::filesystem::path(m_root) / name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path) << content << "\n";
    }
  }
  // Moves the tick on by ms and polls, as the frame's timer would.
  void PollAfter(uint32_t ms) {
    // SetTickOffset takes an offset from the frozen tick, not a step, so the steps are added up
    // here. PollAfter(0) polls without moving the clock.
    m_ticks += ms;
    plat::SetTickOffset(m_ticks);
    PollPowerStatus();
  }
  std::string m_root;
  uint32_t m_ticks = 0;
};

// The kernel gives voltages in microvolts, so 3712000 becomes 3712 millivolts in the record.
const Files kDischarging = {{"BAT0/type", "Battery"},       {"BAT0/status", "Discharging"},
                            {"BAT0/capacity", "45"},        {"BAT0/voltage_now", "3712000"},
                            {"BAT0/technology", "Li-ion"},  {"BAT0/time_to_empty_now", "5400"},
                            {"AC/type", "Mains"},           {"AC/online", "0"}};

TEST_F(PowerTest, TheSupplyFolderReadsIntoThePowerRecord) {
  struct Case {
    const char* name;
    Files files;
    plat::BYTE ac, flag, percent;
    plat::DWORD voltage;
    plat::BYTE chemistry;
  };
  // Where no mains supply is listed, the battery's status decides the line: Discharging alone
  // reads as offline, and no status leaves it unknown. A capacity_level file sets the flag;
  // without one, 45 percent counts as high. Charging is a bit added to the level. Numbers that are
  // missing, negative or not numbers at all give an unknown percentage and a voltage of 0.
  const Case cases[] = {
      {"discharging", kDischarging, plat::AC_LINE_OFFLINE, plat::BATTERY_FLAG_HIGH, 45, 3712, plat::BATTERY_CHEMISTRY_LION},
      {"charging on mains",
       {{"BAT0/type", "Battery"}, {"BAT0/status", "Charging"}, {"BAT0/capacity", "12"}, {"BAT0/capacity_level", "Low"},
        {"AC/type", "Mains"}, {"AC/online", "1"}},
       plat::AC_LINE_ONLINE, plat::BATTERY_FLAG_LOW | plat::BATTERY_FLAG_CHARGING, 12, 0, plat::BATTERY_CHEMISTRY_UNKNOWN},
      {"critical level", {{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}, {"BAT0/capacity_level", "Critical"}},
       plat::AC_LINE_OFFLINE, plat::BATTERY_FLAG_CRITICAL, plat::BATTERY_PERCENTAGE_UNKNOWN, 0, plat::BATTERY_CHEMISTRY_UNKNOWN},
      {"battery without files", {{"BAT0/type", "Battery"}}, plat::AC_LINE_UNKNOWN, plat::BATTERY_FLAG_UNKNOWN,
       plat::BATTERY_PERCENTAGE_UNKNOWN, 0, plat::BATTERY_CHEMISTRY_UNKNOWN},
      {"battery taken out", {{"BAT0/type", "Battery"}, {"BAT0/present", "0"}, {"AC/type", "Mains"}, {"AC/online", "1"}},
       plat::AC_LINE_ONLINE, plat::BATTERY_FLAG_NO_BATTERY, plat::BATTERY_PERCENTAGE_UNKNOWN, 0, plat::BATTERY_CHEMISTRY_UNKNOWN},
      {"nonsense numbers", {{"BAT0/type", "Battery"}, {"BAT0/capacity", "lots"}, {"BAT0/voltage_now", "-5"}},
       plat::AC_LINE_UNKNOWN, plat::BATTERY_FLAG_UNKNOWN, plat::BATTERY_PERCENTAGE_UNKNOWN, 0, plat::BATTERY_CHEMISTRY_UNKNOWN},
      {"no supplies at all", {}, plat::AC_LINE_UNKNOWN, plat::BATTERY_FLAG_UNKNOWN, plat::BATTERY_PERCENTAGE_UNKNOWN, 0,
       plat::BATTERY_CHEMISTRY_UNKNOWN},
  };
  for (const Case& c : cases) {
    Supplies(c.files);
    plat::SYSTEM_POWER_STATUS_EX2 s;
    // Reads the folder directly and not through the poll, so no case has to wait for an interval.
    ASSERT_TRUE(plat::GetSystemPowerStatusEx2(&s, sizeof s, plat::FALSE)) << c.name;
    EXPECT_EQ(s.ACLineStatus, c.ac) << c.name;
    EXPECT_EQ(s.BatteryFlag, c.flag) << c.name;
    EXPECT_EQ(s.BatteryLifePercent, c.percent) << c.name;
    EXPECT_EQ(s.BatteryVoltage, c.voltage) << c.name;
    EXPECT_EQ(s.BatteryChemistry, c.chemistry) << c.name;
  }
}

// A device without the folder: "unknown" everywhere, never a crash.
TEST_F(PowerTest, AMissingFolderLeavesTheStatusUnknown) {
  plat::SetPowerSupplyRoot(m_root + "/absent");
  plat::SYSTEM_POWER_STATUS_EX2 s;
  EXPECT_FALSE(plat::GetSystemPowerStatusEx2(&s, sizeof s, plat::FALSE));
  EXPECT_FALSE(plat::GetSystemPowerStatusEx2(nullptr, sizeof s, plat::FALSE));
  // A poll whose read fails with nothing kept from before leaves no valid status, and the texts
  // fall back to dashes.
  PollAfter(0);
  std::wstring level, source;
  FormatPowerStatus(level, source, true);
  EXPECT_EQ(level, L"---");
  EXPECT_EQ(source, L"---");
}

TEST_F(PowerTest, TextsForTheBatteryDisplay) {
  struct Case {
    Files files;
    bool withChargeLevel;
    const wchar_t* level;
    const wchar_t* source;
  };
  const Case cases[] = {
      {kDischarging, true, L"45%", L"Bat"},
      {{{"BAT0/type", "Battery"}, {"BAT0/status", "Charging"}, {"BAT0/capacity", "60"}}, true, L"Chrg", L"Ext"},
      {{{"BAT0/type", "Battery"}, {"BAT0/status", "Full"}, {"BAT0/capacity", "100"}}, true, L"Full", L"Ext"},
      {{{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}}, true, L"---", L"Bat"},
  };
  for (const Case& c : cases) {
    Supplies(c.files);
    // Reads are at least a second apart, so with a shorter step the texts of the previous case
    // would still be shown. Charging and Full count as external power even without a mains supply
    // in the folder, and a missing capacity costs only the level text, not the source.
    PollAfter(1000);
    std::wstring level, source;
    FormatPowerStatus(level, source, c.withChargeLevel);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(source, c.source);
  }
}

TEST_F(PowerTest, ReadsAtMostOnceASecondAndGoesStaleAfterTwentySeconds) {
  Supplies(kDischarging);
  PollAfter(0);
  bool valid = false;
  plat::SYSTEM_POWER_STATUS_EX2 s;
  GetPowerStatus(valid, s);
  EXPECT_TRUE(valid);
  Supplies({{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}, {"BAT0/capacity", "44"}});
  PollAfter(500);
  GetPowerStatus(valid, s);
  EXPECT_EQ(s.BatteryLifePercent, 45) << "read again within the second";
  // The two halves add up to 1000 ms since the first read, which makes the next one due.
  PollAfter(500);
  GetPowerStatus(valid, s);
  EXPECT_EQ(s.BatteryLifePercent, 44);
  // Reads fail from now on: the last values stay until they are 20 s old.
  plat::SetPowerSupplyRoot(m_root + "/absent");
  PollAfter(19000);
  GetPowerStatus(valid, s);
  EXPECT_TRUE(valid);
  // The age counts from the last read that succeeded, at tick 1000; failed polls do not renew it.
  // After 19000 ms the values still hold, and after 1001 more they are 20001 ms old and past the
  // limit.
  PollAfter(1001);
  GetPowerStatus(valid, s);
  EXPECT_FALSE(valid);
}

// Mains alone (a desktop, a handheld without its battery): the folder is
// read every ten seconds; once a battery is seen, every second again.
TEST_F(PowerTest, ADeviceWithoutABatteryIsReadEveryTenSeconds) {
  Supplies({{"AC/type", "Mains"}, {"AC/online", "1"}});
  PollAfter(0);
  bool valid = false;
  plat::SYSTEM_POWER_STATUS_EX2 s;
  // The battery appears right after the first read, but that read saw only mains, so the old
  // values must stay for the next 9999 ms.
  Supplies(kDischarging);
  PollAfter(9999);
  GetPowerStatus(valid, s);
  EXPECT_EQ(s.ACLineStatus, plat::AC_LINE_ONLINE);
  EXPECT_EQ(s.BatteryLifePercent, plat::BATTERY_PERCENTAGE_UNKNOWN);
  PollAfter(1);
  GetPowerStatus(valid, s);
  EXPECT_EQ(s.BatteryLifePercent, 45);
  Supplies({{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}, {"BAT0/capacity", "44"}});
  // The read at 10000 ms found a battery, so one second is enough for the next one.
  PollAfter(1000);
  GetPowerStatus(valid, s);
  EXPECT_EQ(s.BatteryLifePercent, 44);
}

TEST_F(PowerTest, BatteryWarningsFollowTheLevelsAndRepeatSlowly) {
  mvtest::FakeUiHost host;
  g_settings->system.batteryLevelLow = 30;
  // No percentage can fall to -1, so here only the platform's critical flag can make the level
  // critical.
  g_settings->system.batteryLevelCritical = -1;
  auto battery = [&](const char* percent, const char* level) {
    Supplies({{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}, {"BAT0/capacity", percent},
              {"BAT0/capacity_level", level}, {"AC/type", "Mains"}, {"AC/online", "0"}});
    PollAfter(1000);
  };
  struct Step {
    const char* percent;
    const char* level;
    uint32_t after;  // ms since the previous check
    const wchar_t* title;  // null: no notice
  };
  // Each check comes a second after its step's wait (the poll reads once a second).
  const Step steps[] = {
      {"25", "Normal", 0, L"Battery low."},
      {"25", "Normal", 298001, nullptr},  // 299 001 ms on: low repeats only after 300 001 ms
      {"25", "Normal", 0, L"Battery low."},  // 300 001 ms on
      {"25", "Critical", 58001, nullptr},  // critical by the platform's flag, only 60 001 ms after a notice
      {"25", "Critical", 0, L"Battery critical!"},
      {"40", "Normal", 400000, nullptr},
  };
  for (const Step& step : steps) {
    // This only adds to the total; the poll inside battery adds another 1000 ms and sets the
    // clock. The fourth step is thus checked 58001 + 1000 = 59001 ms after the last notice and the
    // fifth at 60001 ms, which is late enough for the critical notice. The last step waits far
    // longer but stays quiet, because 40 is above the low limit of 30.
    m_ticks += step.after;
    battery(step.percent, step.level);
    // Cleared before each check, so that a step sees only the notice it caused itself.
    host.notices.clear();
    CheckBattery();
    if (step.title == nullptr) {
      EXPECT_TRUE(host.notices.empty()) << step.percent << " " << step.level << " +" << step.after;
      continue;
    }
    ASSERT_EQ(host.notices.size(), 1u) << step.percent << " +" << step.after;
    EXPECT_EQ(host.notices[0].title, step.title);
    EXPECT_EQ(host.notices[0].body, L"25% remaining");
  }
}

TEST_F(PowerTest, NoWarningOnExternalPowerAndNoBodyOnNewerDevices) {
  mvtest::FakeUiHost host;
  g_settings->system.batteryLevelLow = 30;
  // Five percent is well under the limit of 30, so it is the charging status that holds the notice
  // back.
  Supplies({{"BAT0/type", "Battery"}, {"BAT0/status", "Charging"}, {"BAT0/capacity", "5"}});
  PollAfter(0);
  CheckBattery();
  EXPECT_TRUE(host.notices.empty());
  // The battery is now low and the mains is off, which would call for a notice, so it is the
  // host's flag that keeps the list empty.
  host.newerDevice = true;
  Supplies({{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}, {"BAT0/capacity", "5"}, {"AC/type", "Mains"},
            {"AC/online", "0"}});
  PollAfter(1000);
  CheckBattery();
  EXPECT_TRUE(host.notices.empty());
}

// The second argument comes back unchanged for voltages outside 3000 to 5000 mV; -7 is used
// because no percentage can equal it. Inside the range the result goes up in steps: 3554 still
// gives 0, 3555 gives 10, and from 3905 up to the limit it stays at 100.
TEST(BatteryVoltage, PercentFromTheCellTable) {
  struct Case {
    int32_t millivolts, expected;
  };
  for (const Case c : {Case{2999, -7}, Case{5001, -7}, Case{3000, 0}, Case{3554, 0}, Case{3555, 10}, Case{3700, 50},
                       Case{3905, 100}, Case{5000, 100}}) {
    EXPECT_EQ(BatteryPercentFromVoltage(c.millivolts, -7), c.expected) << c.millivolts;
  }
}

}  // namespace
