/*
 * Holds the three matching pieces of a declaration test: the waypoints offered, the steps that
 * type a task from them, and the check of the text read back. They depend on each other: a changed
 * name, position or typed text must be changed in the others too. The check decodes the text and
 * compares angles in radians.
 */
#include "tests/programs/support/wizard_declaration.h"

#include <gtest/gtest.h>

#include "drivers/framework/codec/DrvTextCodec.h"

namespace mvtest {

// ALPHA and ALTBURG share their first two letters, so typing "al" fits both, and their order here
// matters to the steps below.
const char kTypedDeclarationWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
    "\"ALPHA\",ALP,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n"
    "\"ALTBURG\",ALT,,4631.000N,00701.000E,1000.0m,1,,,,,\r\n"
    "\"BRAVO\",BRV,,4640.500N,00710.250E,900.0m,1,,,,,\r\n"
    "\"CHARLIE\",CHA,,4615.750N,00722.125E,800.0m,1,,,,,\r\n";

// Typed: ALPHA (the first name that begins so), a step right to the next
// waypoint (ALTBURG), CHARLIE, BRAVO, and back to ALPHA to close the task;
// an empty point inserted before the last stands nowhere and is no point of
// the declaration.
std::vector<std::string> TypedDeclarationSteps() {
  return {"actions 10", "tap-key next", "wait-page UploadTasks", "field 1014 Jane Pilot", "field 1015 JP",
          "field 1016 Discus 2", "field 1017 D-1234", "field 1018 Club", "tap-key next",
          "wait-page Uploadflightdeclaration", "type al", "arrow right", "arrow down", "type CH", "arrow down",
          "type b", "arrow down", "type ALP", "press Insert", "print", "tap-key next", "wait-status Declaration uploaded.", "tap-key next",
          "wait-page Establishingconnection", "wait-next", "actions 9", "tap-key next",
          "wait-status Declaration downloaded.", "tap-key exit"};
}

namespace {
// Whole degrees and decimal minutes to radians: 46 and 15.75 are 46.2625 degrees, or about 0.8074.
double Rad(int degrees, double minutes) { return (degrees + minutes / 60.0) * 3.14159265358979323846 / 180.0; }
}  // namespace

void ExpectTypedDeclaration(const std::string& text, size_t nameLength, double minutes, bool withClass) {
  CDrvDeclaration back;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(text, back)) << text;
  EXPECT_EQ(back.pilot, L"Jane Pilot");
  EXPECT_EQ(back.gliderType, L"Discus 2");
  EXPECT_EQ(back.gliderId, L"D-1234");
  if (withClass) EXPECT_EQ(back.competitionClass, L"Club");
  struct SPoint {
    const wchar_t* name;
    double latitude, longitude;
  };
  const SPoint expected[] = {{L"ALTBURG", Rad(46, 31), Rad(7, 1)},
                             {L"CHARLIE", Rad(46, 15.75), Rad(7, 22.125)},
                             {L"BRAVO", Rad(46, 40.5), Rad(7, 10.25)},
                             {L"ALPHA", Rad(46, 30), Rad(7, 0)}};
  // Fatal, because the loop below reads points 1 to 4; a shorter list must not get there. An empty
  // point that had been sent would show here as a seventh.
  ASSERT_EQ(back.points.size(), 6u) << "take-off, four points, landing\n" << text;
  // 0.001 minutes allow about 2.9e-7 rad; the small addition absorbs rounding when the tolerance
  // is 0.
  const double tolerance = Rad(0, minutes) + 1e-9;
  for (size_t i = 0; i < 4; ++i) {
    // Index 0 is the take-off, hence i + 1. With a nameLength of 4, ALTBURG is expected as "ALTB";
    // names no longer than the limit stay whole.
    EXPECT_EQ(back.points[i + 1].name, std::wstring(expected[i].name).substr(0, nameLength)) << i;
    EXPECT_NEAR(back.points[i + 1].latitude, expected[i].latitude, tolerance) << i;
    EXPECT_NEAR(back.points[i + 1].longitude, expected[i].longitude, tolerance) << i;
  }
}

}  // namespace mvtest
