// The Kestra device and link without a device on the line: the open's
// parameters, the card's configuration file read back, the record
// information, firmware versions and task point texts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "drivers/framework/data/DrvData.h"
#include "drivers/kestra/device/KestraDevice.h"
#include "drivers/kestra/link/KestraFlightRec.h"
#include "drivers/kestra/link/KestraLink.h"
#include "drivers/kestra/link/KestraPointText.h"
#include "drivers/kestra/link/KestraVersion.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

// Radians in a thousandth of a minute of arc, the unit of the coordinate texts. A degree holds
// 60000 of them, so 4645500N is 46 * 60000 + 45500 = 2805500.
constexpr double kMilliMinute = M_PI / 180 / 60000;

// The card folder starts empty; a test that needs the configuration file writes it through
// ReadBack.
class KestraCard : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    std::filesystem::create_directories(Host("SDMMC"));
  }
  // The checks are EXPECT because ASSERT needs a function returning void; after a failed open the
  // caller still gets a declaration to compare.
  CDrvDeclaration ReadBack(const std::string& file) {
    MakeHostFile("SDMMC/kestracfg.txt", file);
    CKestraLink link;
    EXPECT_EQ(link.Open(L"\\SDMMC", 5000, false), 0);
    CDrvDeclaration d;
    EXPECT_EQ(link.ReadDecl(d), 0);
    return d;
  }
};

TEST_F(KestraCard, AFolderNeedsItsFileUnlessOpenedDirectly) {
  CKestraDevice device;
  // Nothing is in the folder yet: 5000 as third argument ends in -3, while -1 opens the same empty
  // folder.
  EXPECT_EQ(device.Open(L"\\SDMMC", L"FILE", 5000, false), -3);
  EXPECT_EQ(device.Open(L"\\SDMMC", L"file", -1, false), 0);
  EXPECT_EQ(device.GetSerialNumber(), L"CARD");
  // A folder wants FILE, so a rate is refused with the code a port gives for FILE.
  EXPECT_EQ(device.Open(L"\\SDMMC", L"19200", -1, false), -10);
  // A port wants a rate.
  EXPECT_EQ(device.Open(L"COM5", L"FILE", 1000, false), -10);
  EXPECT_EQ(device.Open(L"COM5", L"0", 1000, false), -10);
  EXPECT_EQ(device.GetBaudRates(), L"19200bps,38400bps,57600bps,4800bps,9600bps,FILE");
  EXPECT_EQ(device.GetCaps(2000), 0);
  EXPECT_EQ(device.GetCaps(3000), -1);
}

TEST_F(KestraCard, TheFilesTaskAndPilotLinesReadBack) {
  // Three points: take-off, one turn point, landing; pilot behind leading blanks.
  CDrvDeclaration d = ReadBack(
      "// comment\r\n   $PFLAC,S,PILOT,Jane Roe\r\n$PFLAC,S,COMPID,JR\r\n$PFLAC,S,NEWTASK,Task\r\n"
      "$PFLAC,S,ADDWP,4630000N,00715000E,TAKEOFF\r\n$PFLAC,S,ADDWP,4645500N,00730250E,TURN1\r\n"
      "$PFLAC,S,ADDWP,4700000S,01000000W,LANDING\r\n$PFLAC,S,ADDWP,bad,00715000E,BROKEN\r\n");
  EXPECT_EQ(d.pilot, L"Jane Roe");
  EXPECT_EQ(d.competitionId, L"JR");
  // Four ADDWP lines give three points: the one with the latitude "bad" is dropped and the rest
  // keep their order.
  ASSERT_EQ(d.points.size(), 3u);
  EXPECT_EQ(d.points[0].name, L"TAKEOFF");
  EXPECT_EQ(d.points[1].name, L"TURN1");
  EXPECT_NEAR(d.points[1].latitude, (46 * 60000 + 45500) * kMilliMinute, 1e-9);
  EXPECT_NEAR(d.points[1].longitude, (7 * 60000 + 30250) * kMilliMinute, 1e-9);
  // S and W turn the value negative; the digits are read as for N and E.
  EXPECT_NEAR(d.points[2].latitude, -47 * 60000 * kMilliMinute, 1e-9);
  EXPECT_NEAR(d.points[2].longitude, -10 * 60000 * kMilliMinute, 1e-9);
  // A single point is a task point without take-off and landing.
  d = ReadBack("$PFLAC,S,ADDWP,4630000N,00715000E\r\n");
  // The lone point lands at index 1, between an unnamed start and end whose coordinates stay 0.
  ASSERT_EQ(d.points.size(), 3u);
  EXPECT_EQ(d.points[1].name, L"");
  EXPECT_NEAR(d.points[1].latitude, 46.5 * M_PI / 180, 1e-9);
  EXPECT_EQ(d.points[0].latitude, 0);
  EXPECT_EQ(d.points[2].longitude, 0);
}

TEST(KestraFlightRec, TheRecordInformationGivesDatesAndTimes) {
  CKestraFlightRec r;
  // The fourth field is the flight's duration, not its landing time: 01:14:58 plus 4:24:57 puts
  // the landing at 05:39:55.
  ASSERT_EQ(r.Parse(3, "FLIGHT.IGC|10-10-28|01:14:58|4:24:57|Jane|x|y"), 0);
  EXPECT_EQ(r.flid, "3");
  EXPECT_EQ(r.year, 2010);
  EXPECT_EQ(r.file, "FLIGHT.IGC");
  EXPECT_EQ(r.pilot, "Jane");
  const double takeoff = r.TakeoffTime(), landing = r.LandingTime();
  // Both times count in days, so a difference times 86400 is in seconds.
  EXPECT_NEAR((landing - takeoff) * 86400, 4 * 3600 + 24 * 60 + 57, 1e-3);
  EXPECT_NEAR((takeoff - std::floor(takeoff)) * 86400, 3600 + 14 * 60 + 58, 1e-3);
  // Two-digit years fall in two centuries: 10 became 2010 above, 85 becomes 1985. Four fields are
  // enough, the pilot then stays empty; three end in -20.
  ASSERT_EQ(r.Parse(0, "F|85-01-02|x:1:2|0:0:1"), 0);
  EXPECT_EQ(r.year, 1985);
  EXPECT_EQ(r.takeoffHours, 0);  // no digits count 0
  EXPECT_EQ(r.pilot, "");
  EXPECT_EQ(r.Parse(0, "F|85-01-02|00:01:02"), -20);
  EXPECT_EQ(r.Parse(0, "F|99999999999999999999-1-1|1:1:1|1:1:1"), 0);  // no overflow
}

TEST(KestraVersion, VersionsCompareAsNumbers) {
  EXPECT_LT(CompareKestraVersions("2.1.4", "2.1.5"), 0);
  EXPECT_EQ(CompareKestraVersions("2.1.5", "2.1.5"), 0);
  EXPECT_GT(CompareKestraVersions("3.0", "2.1.5"), 0);
  EXPECT_GT(CompareKestraVersions("10.0", "2.1.5"), 0);  // a text comparison put it below
  EXPECT_LT(CompareKestraVersions("", "2.1.5"), 0);
  // With equal leading parts the shorter version is the lower one, but "3.0" above beats "2.1.5"
  // on its first part.
  EXPECT_LT(CompareKestraVersions("2.1", "2.1.5"), 0);
}

TEST(KestraPointText, PointsInFixedColumnsWithShortNames) {
  CDrvTaskPoint p{L"Kraljevica Airfield", (46 * 60000 + 45500) * kMilliMinute, -(7 * 60000 + 30250) * kMilliMinute};
  int length = 0;
  // A long name keeps its first six and last four characters, "Kralje" and "ield". The length
  // handed back is that of the name, 10, not of the whole text.
  EXPECT_EQ(KestraPointText(p, length), "4645500N,00730250W,Kraljeield");
  EXPECT_EQ(length, 10);
  CDrvTaskPoint none{L"X", -16384, -16384};
  // -16384 in both coordinates is written as zeros with N and E.
  EXPECT_EQ(KestraPointText(none, length), "0000000N,00000000E,X");
  double lat = 0, lon = 0;
  std::string name;
  ASSERT_TRUE(ParseKestraPoint("4645500S,00730250E,AB,CD", lat, lon, &name));
  EXPECT_NEAR(lat, -(46 * 60000 + 45500) * kMilliMinute, 1e-9);
  EXPECT_EQ(name, "AB");
  // Six latitude digits instead of seven, a missing longitude and a letter other than N or S each
  // refuse the text.
  EXPECT_FALSE(ParseKestraPoint("464550S,00730250E", lat, lon));
  EXPECT_FALSE(ParseKestraPoint("4645500N", lat, lon));
  EXPECT_FALSE(ParseKestraPoint("4645500X,00730250E", lat, lon));
}

}  // namespace
}  // namespace mvtest
