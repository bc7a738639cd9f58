// Real recorders' files read from a device folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "igc/FlightStats.h"
#include "tests/igc/support/fake_task_link.h"
#include "tests/igc/support/igc_text.h"
#include "tests/support/temp_device_root.h"

namespace {

// Two recordings are copied into a device folder for each test and read through a flight that
// fills info and reports to a fake task link. SetUp runs the base's SetUp before it uses Host, and
// unlocks info and flight before a test reads. A test has to assert the fix count before it asks
// for a fix, because Fix dereferences what GetFix returns without a check. flight is declared
// last, as it takes the addresses of the two objects above it.
class IgcRealFiles : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    std::filesystem::create_directories(Host("Flights"));
    for (const char* name : {"0asljd01.igc", "grecord64a.igc"})
      std::filesystem::copy_file(mvtest::TestDataDir() + "/igc/" + name, Host(std::string("Flights/") + name));
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
  }
  CIgcFix& Fix(int index) {
    return *flight.GetFix(index);
  }

  mvtest::FakeTaskLink task;
  CFlightInfo info;
  CIgcFlight flight{&info, &task};
};

double Utc(int h, int m, int s) { return MakeDate(2010, 10, 28) + MakeTime(h, m, s, 0); }

}  // namespace

TEST_F(IgcRealFiles, WholeFlight) {
  // Starts at 7 so that the 0 expected below proves the read wrote it.
  int reserved = 7;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\Flights\\0asljd01.igc", reserved), 1);
  EXPECT_EQ(reserved, 0);
  ASSERT_EQ(flight.GetFixCount(), 4020);
  EXPECT_EQ(flight.GetMalformedCount(), 0);
  // Times are in days, so 1e-9 is about 0.09 ms.
  EXPECT_NEAR(Fix(0).time, Utc(1, 14, 58), 1e-9);
  EXPECT_NEAR(Fix(4019).time, Utc(5, 39, 55), 1e-9);

  // B0326483614075S14627776EA01199012420070040908712635234-01030120
  const CIgcFix& f = Fix(1999);
  EXPECT_NEAR(f.time, Utc(3, 26, 48), 1e-9);
  EXPECT_TRUE(f.valid);
  EXPECT_NEAR(f.latitude, -(36 + 14.075 / 60) * geo::kDegToRad, 1e-12);
  EXPECT_NEAR(f.longitude, (146 + 27.776 / 60) * geo::kDegToRad, 1e-12);
  EXPECT_EQ(f.pressureAltitude, 1199);
  EXPECT_EQ(f.gnssAltitude, 1242);
  EXPECT_EQ(f.fxa, 7);
  EXPECT_EQ(f.enl, 4);
  // The five digits 09087 carry two decimals: 90.87 km/h, or about 25.24 m/s. The vario field
  // -01030 gives -10.3 m/s in the same way.
  EXPECT_NEAR(f.airspeed, 90.87 / 3.6, 1e-4);
  EXPECT_NEAR(f.groundSpeed, 126.35 / 3.6, 1e-4);
  EXPECT_NEAR(f.track, 234 * geo::kDegToRad, 1e-6);
  EXPECT_NEAR(f.vario, -10.3, 1e-5);
  EXPECT_EQ(f.flags, kIgcFixLetterA);

  EXPECT_EQ(info.iRecordCodes, L"FXA, ENL, TAS, GSP, TRT, VAT, OAT");
  EXPECT_EQ(info.jRecordCodes, L"WDI, WVE");
  EXPECT_EQ(info.pilot, L"Hans-Chr Christensen");
  EXPECT_EQ(info.gliderType, L"ASG 29E");
  EXPECT_EQ(info.gliderId, L"PH-1422");
  EXPECT_EQ(info.competitionId, L"FA");
  EXPECT_EQ(info.competitionClass, L"18-meter");
  EXPECT_EQ(info.frType, L"LXNAV,LX8000F");
  EXPECT_EQ(info.datum, L"WGS-1984");
  EXPECT_EQ(IgcDatumCode(info.datum), 100);
  // This is the value for the whole flight; the 7 of fix 1999 came from its own record.
  EXPECT_EQ(info.fixAccuracy, 15);
  // info keeps the zone in days, the flight in seconds: 11/24 and 39600.
  EXPECT_DOUBLE_EQ(info.timeZone, 11.0 / 24);
  EXPECT_EQ(flight.GetTimeZoneOffset(), 11 * 3600);
  EXPECT_EQ(flight.GetFlightDate(), MakeDate(2010, 10, 28));
}

TEST_F(IgcRealFiles, DeclaredTask) {
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\Flights\\0asljd01.igc", reserved), 1);
  // The header ends in 02, the turnpoints between start and finish, so four point calls follow.
  // Takeoff and landing are passed on around them even though their positions are zero.
  const std::vector<std::wstring> expected = {
      L"clear",
      L"header C281010011458281010000002",
      L"takeoff C0000000N00000000E",
      L"point C3558983S14620784E*COR 14",
      L"point C3523300S14703300EYERONG CREEK",
      L"point C3522400S14543350EJERILDAD",
      L"point C3558983S14620784E*COR 14",
      L"landing C0000000N00000000E",
      L"zone 0 clear LLXNOZ=-1,Style=2,R1=500m,A1=90,R2=0m,A2=0,A12=44.3,Maxa=0m,Line=1,Autonext=1",
      L"options clear LLXNTSK,TaskTime=0s",
      L"end",
  };
  EXPECT_EQ(task.calls, expected);
  EXPECT_EQ(task.endLockDepth, 1) << "the task stays locked until the end of the read";
  EXPECT_EQ(task.lockDepth, 0);
}

TEST_F(IgcRealFiles, FileWithSecurityRecordsOnly) {
  int reserved = 0;
  // A return of 1 tells that the file was read, not that it held fixes.
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\Flights\\grecord64a.igc", reserved), 1);
  EXPECT_EQ(flight.GetFixCount(), 0);
  EXPECT_EQ(info.frType, L"XCSOAR,XCSOAR Linux 6.4.6 Jan 23 2013");
  EXPECT_EQ(info.recorderSerial, L"AAA");
  EXPECT_EQ(flight.GetMalformedCount(), 0);
}

TEST_F(IgcRealFiles, SummaryFromFirstAndLastValidFix) {
  CUnitConverter units;
  CFlightStats stats;
  bool hasStats = true;
  ASSERT_TRUE(flight.ReadSummary(L"\\Flights\\0asljd01.igc", units, stats, hasStats));
  EXPECT_FALSE(hasStats);
  EXPECT_EQ(flight.GetFixCount(), 0) << "a summary makes no fixes";
  EXPECT_EQ(info.pilot, L"Hans-Chr Christensen");
  ASSERT_EQ(stats.timeStamps.GetSize(), 2);
  EXPECT_EQ(stats.timeStamps.GetAt(0), L"20101028011458");
  EXPECT_EQ(stats.timeStamps.GetAt(1), L"20101028053955");
  // 05:39:55 less 01:14:58 is 4:24:57.
  EXPECT_NEAR(stats.GetFlightDuration(), MakeTime(4, 24, 57, 0), 1e-9);
}

TEST_F(IgcRealFiles, MissingFileChangesNothing) {
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\Flights\\0asljd01.igc", reserved), 1);
  // The failure has to be found before the old flight is cleared, or the fix count and pilot
  // checked below would be gone.
  EXPECT_EQ(flight.ReadTaskFromFile(L"\\Flights\\missing.igc", reserved), 0);
  EXPECT_EQ(flight.GetFixCount(), 4020);
  EXPECT_EQ(info.pilot, L"Hans-Chr Christensen");
}
