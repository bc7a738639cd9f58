// The microRecorder's user text: sections, keys and the declaration entries
// written into it, against lines written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/marlo/text/EwUserText.h"
#include "drivers/marlo/text/MarloPoint.h"

namespace mvtest {
namespace {

// Checks the text model and the point format separately, without a recorder or a driver. The first
// test loads lines, normalises them, looks keys up and then sets some, comparing the whole line
// list so that misplaced blanks show too. The second formats points from radians and parses the
// result back, with absent positions and elevations as the special cases. This constant turns the
// degrees written in the tests into those radians.
constexpr double kMarloUserTextDegree = 3.14159265358979323846 / 180.0;

// Normalise has to be called after the lines are put in, since Lines() hands out the list itself
// for assignment.
CEwUserText Sample(std::vector<std::wstring> lines) {
  CEwUserText text;
  text.Lines() = std::move(lines);
  text.Normalise();
  return text;
}

TEST(MarloUserText, SectionsAndKeys) {
  CEwUserText text = Sample({L"-----------------", L"  EW FLIGHT RECORDER ", L"----------", L"",
                             L"Serial Number   : 20513D0417 ", L"USER DETAILS", L"----------",
                             L"pilot name : Jane", L"TP LatLon : a", L"TP LatLon : b"});
  // Outer spaces are gone, and a blank line now stands before the USER DETAILS heading and after
  // its dashes; the first section already had its blank and gets no second one.
  EXPECT_EQ(text.Lines(), (std::vector<std::wstring>{L"-----------------", L"EW FLIGHT RECORDER", L"----------", L"",
                                                     L"Serial Number   : 20513D0417", L"", L"USER DETAILS",
                                                     L"----------", L"", L"pilot name : Jane", L"TP LatLon : a",
                                                     L"TP LatLon : b"}));
  // Section and key names match whatever their case, and the spaces before the colon do not count.
  EXPECT_EQ(text.Get(L"ew flight recorder", L"Serial Number"), L"20513D0417");
  EXPECT_EQ(text.Get(L"USER DETAILS", L"Pilot Name"), L"Jane");
  // A key is looked up in the named section only, and a missing one is nullopt rather than an
  // empty string.
  EXPECT_EQ(text.Get(L"USER DETAILS", L"Serial Number"), std::nullopt);
  EXPECT_EQ(text.GetAll(L"USER DETAILS", L"TP LatLon"), (std::vector<std::wstring>{L"a", L"b"}));
  // A pilot name past 32 characters is cut; a new key goes before the section's last line.
  text.Set(L"USER DETAILS", {L"Pilot Name", 10, 16, 32}, std::wstring(40, L'x'));
  // The 16 is the column where the value starts: eleven letters, a colon and four spaces. The
  // section's last line is its blank, so the new key lands above it.
  text.Set(L"EW FLIGHT RECORDER", {L"Aircraft ID", 11, 16, 32}, L"D-1");
  // This section does not exist yet, so Set appends its title, a dashed line and the key at the
  // end, with no blank lines added.
  text.Set(L"FLIGHT DECLARATION", {L"Description", 11, 18, 32}, L"Declaration");
  EXPECT_EQ(text.Lines(), (std::vector<std::wstring>{
                              L"-----------------", L"EW FLIGHT RECORDER", L"----------", L"",
                              L"Serial Number   : 20513D0417", L"Aircraft ID:    D-1", L"", L"USER DETAILS",
                              L"----------", L"", L"Pilot Name:     " + std::wstring(32, L'x'), L"TP LatLon : a",
                              L"TP LatLon : b", L"FLIGHT DECLARATION", L"--------------------",
                              L"Description:      Declaration"}));
}

TEST(MarloUserText, PointsBothWays) {
  // 46 degrees 45.5 minutes become 4645500, the minutes in thousandths, and the negative longitude
  // becomes 00730250W. The second argument of the formatter is a fallback name, used only when the
  // point has none.
  CDrvTaskPoint p{L"TURN1", (46 + 45.5 / 60) * kMarloUserTextDegree, -(7 + 30.25 / 60) * kMarloUserTextDegree};
  EXPECT_EQ(FormatMarloPoint(p, L"START"), L"4645500N00730250W TURN1");
  // No position is absent, never a point at 0 N 0 E.
  EXPECT_EQ(FormatMarloPoint({L"", 1e-7, 0}, L"TURN POINT"), L"N/AN/A TURN POINT");
  // The 1e-7 rad tried above is about a third of a thousandth of a minute, less than the last
  // digit can show, so it counts as absent just like plain zeros.
  EXPECT_EQ(FormatMarloPoint({L"", 0, 0}, L"TAKE OFF"), L"N/AN/A TAKE OFF");
  EXPECT_EQ(FormatMarloPoint({L"", -0.5 * kMarloUserTextDegree, 0.25 * kMarloUserTextDegree}, L"LAND"), L"0030000S00015000E LAND");
  // An elevation the declaration gave travels in whole metres.
  EXPECT_EQ(FormatMarloPoint({L"TURN1", p.latitude, p.longitude, {}, 512.7}, L"START"), L"4645500N00730250W TURN1::512");
  // One object serves both parses on purpose: the second text has no suffix and must replace the
  // 512 left by the first with kDrvNoElevation.
  CDrvTaskPoint back;
  ASSERT_TRUE(ParseMarloPoint(L"4645500N00730250W TURN1::512", back));
  EXPECT_EQ(back.elevation, 512.0);
  ASSERT_TRUE(ParseMarloPoint(L"4645500N00730250W TURN1", back));
  EXPECT_EQ(back.elevation, kDrvNoElevation);
  EXPECT_EQ(back.name, L"TURN1");
  EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
  EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
  for (const wchar_t* empty : {L"0000000N00000000E TURN POINT", L"N/AN/A TURN POINT", L"n/a"})
    EXPECT_FALSE(ParseMarloPoint(empty, back)) << "an empty point is no point";
}

}  // namespace
}  // namespace mvtest
