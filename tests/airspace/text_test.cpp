/*
 * Checks the wording airspaces are shown with: limits, labels, distances, NOTAM texts, and the
 * name and version read from a binary file. Most tests walk a table of inputs and expected results
 * and print the input with a failure. The tests on AirspaceText use the fixture for its settings
 * and its file root, while the NOTAM tests build a bare item, fill its fields and ask it for the
 * finished string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "airspace/binary/BinaryAirspaceWriter.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/text/AirspaceText.h"
#include "airspace/text/NotamCodes.h"
#include "core/text/DayNumber.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;

class AirspaceText : public mvtest::AirspaceRoot {};

TEST_F(AirspaceText, Limits) {
  // The correction reaches the second text of a flight level: FL95 is 2896 m in the standard
  // atmosphere and reads 2896 + 120 = 3016 m. The sea-level limit of 1500 m keeps its figure.
  settings.qnhCorrection = 120;
  const struct {
    int ref;
    double metres;
    const wchar_t* main;
    const wchar_t* altitude;
  } cases[] = {
      {kRefMsl, 5, L"Ground", L"---"},          {kRefMsl, 1500, L"4921MSL", L"1500m"},
      {kRefStd, 2896, L"FL95", L"3016m"},       {kRefAgl, 300, L"984AGL", L"---"},
      {kRefAgl, 0, L"Ground", L"---"},          {kRefUnlimited, 0, L"Unlimited", L"---"},
      {kRefNotam, 0, L"NOTAM", L"---"},         {kRefNone, 1000, L"---", L"---"},
      // Limits whose feet no int holds: the unknown text, never a wrapped number.
      {kRefMsl, 1e30, L"---", L"---"},          {kRefStd, 1e30, L"---", L"---"},
      {kRefAgl, 7e8, L"---", L"---"},           {kRefMsl, std::nan(""), L"---", L"---"},
      {kRefStd, 654553008, L"FL21474836", L"654553128m"},  // 50-feet steps past the int
  };
  for (const auto& c : cases) {
    std::wstring main, altitude;
    FormatLimit(main, altitude, c.ref, c.metres);
    EXPECT_EQ(main, c.main) << c.ref << " " << c.metres;
    EXPECT_EQ(altitude, c.altitude) << c.ref << " " << c.metres;
  }
}

// A type or class without a label gives an empty text. In a vertical distance the sign picks Below
// or Above, the flag adds the unit, and -16384 stands for unknown, so it must not come out as
// Below 16384m.
TEST_F(AirspaceText, LabelsAndDistances) {
  EXPECT_EQ(GetAirspaceTypeText(kTypeControlZone), L"CTR");
  EXPECT_EQ(GetAirspaceTypeText(kTypeRmz), L"RMZ");
  EXPECT_EQ(GetAirspaceTypeText(kTypeAdvisory), L"");
  EXPECT_EQ(GetAirspaceClassText(7), L"Class G");
  EXPECT_EQ(GetAirspaceClassText(0), L"");
  EXPECT_EQ(FormatHorizontalDistance(0, 1.0), L"Inside");
  EXPECT_EQ(FormatVerticalDistance(-120, true), L"Below 120m");
  EXPECT_EQ(FormatVerticalDistance(35, false), L"Above 35");
  EXPECT_EQ(FormatVerticalDistance(0, true), L"Inside");
  EXPECT_EQ(FormatVerticalDistance(-16384, true), L"Unknown");
}

// A height that is round in feet is taken as feet, and then both outputs carry the feet figure:
// 304.8 m gives 1000 and 1000. Otherwise the feet are rounded to hundreds, so 1500 m, 4921 ft,
// gives 4900.
TEST(AirspaceUnitGuess, MetresOrFeet) {
  const struct {
    double metres;
    int unit, wholeMetres, feet;
  } cases[] = {{300, 0, 300, 1000},       {304.8, 1, 1000, 1000},         {1500, 0, 1500, 4900},
               {1524, 1, 5000, 5000},     {1e30, 0, -16384, -16384},      {-7e8, 0, -16384, -16384},
               {std::nan(""), 0, -16384, -16384}};
  for (const auto& c : cases) {
    int m = 0, f = 0;
    EXPECT_EQ(GuessAltitudeUnit(c.metres, m, f), c.unit) << c.metres;
    EXPECT_EQ(m, c.wholeMetres) << c.metres;
    EXPECT_EQ(f, c.feet) << c.metres;
  }
}

// The first two letters name the subject and the last two the condition. An unknown half is
// spelled out with its letters, and the known half is still translated.
TEST(NotamTexts, Descriptions) {
  const struct {
    const char* code;
    const char* location;
    const wchar_t* text;
  } cases[] = {
      {"RDCA", "", L"Danger area activated"},
      {"SAAS", "EDDF", L"EDDF ATIS unserviceable"},
      {"WULW", "", L"Unmanned aircraft activity"},
      {"WUCA", "", L"Unmanned aircraft activated"},
      {"WPLW", "", L"Parachute jumping exercise"},
      {"RDZZ", "", L"Danger area zz - unknown"},
      {"QQCA", "", L"QQCA - unknown activated"},
  };
  for (const auto& c : cases) {
    CAirspaceItem* item = new CAirspaceItem();
    std::memcpy(item->EditNotam().code, c.code, 4);
    std::memcpy(item->EditNotam().location, c.location, std::strlen(c.location));
    EXPECT_EQ(item->GetNotamDescription(), c.text) << c.code;
    item->Release();
  }
  // Asked for alone, an unknown condition keeps its capitals; inside a description the same ZZ is
  // written zz.
  EXPECT_EQ(GetNotamConditionText("ZZ"), L"ZZ - unknown");
  int count;
  NotamSubjectRows(count);
  EXPECT_EQ(count, 180);
  NotamConditionRows(count);
  EXPECT_EQ(count, 79);
}

TEST(NotamTexts, IdentifierNumberAndValidity) {
  CAirspaceItem* item = new CAirspaceItem();
  item->type = kTypeNotam;
  // Read as EDGG, the region, then A0457, the series and number, then 24, the year.
  item->EditNotam().id = L"EDGGA045724";
  std::memcpy(item->EditNotam().location, "EDDF", 4);
  EXPECT_EQ(item->GetNotamFir(), L"EDGG");
  EXPECT_EQ(item->GetNotamNumber(), L"A0457/24");
  EXPECT_EQ(item->GetNotamHeader(), L"EDDF  EDGG A0457/24");
  EXPECT_EQ(item->GetDisplayName(), L"EDGG A0457/24");
  item->EditNotam().id = L"EDGGA0457";
  EXPECT_EQ(item->GetNotamNumber(), L"A0457") << "nine characters: no year";
  EXPECT_EQ(item->GetNotamValidity(), L"");
  EXPECT_EQ(item->GetNotamEndText(), L"");
  // With an end but no start, the missing side of the period is written as three dots.
  item->EditNotam().end = MakeDate(2024, 6, 3) + 0.5;
  const std::wstring end = FormatNotamTime(item->Notam().end);
  EXPECT_NE(end, L"...");
  EXPECT_EQ(item->GetNotamValidity(), L"... - " + end);
  EXPECT_EQ(item->GetNotamEndText(), end);
  item->EditNotam().start = MakeDate(2024, 6, 1);
  EXPECT_EQ(item->GetNotamValidity(), FormatNotamTime(item->Notam().start) + L" - " + end);
  item->Release();
}

TEST_F(AirspaceText, FileInfoOfABinaryFile) {
  CAirspaceItem* item = new CAirspaceItem();
  const CGeoPoint square[] = {{0.1, 0.8}, {0.1002, 0.8}, {0.1002, 0.8002}};
  item->SetPoints(square, 3);
  CBinaryWriteOptions options;
  options.name = L"Alpes";
  options.version = L"2502";
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\a.qvb", &item, 1, options), 0);
  options.version.clear();
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\b.qvb", &item, 1, options), 0);
  item->Release();
  std::wstring name = L"given", version;
  ReadAirspaceFileInfo(L"\\a.qvb", name, version);
  EXPECT_EQ(name, L"Alpes");
  EXPECT_EQ(version, L"Version: 2502");
  // Emptied so that the text of the first file cannot pass for a result of the second.
  version.clear();
  ReadAirspaceFileInfo(L"\\b.qvb", name, version);
  EXPECT_EQ(version, L"");
  // A missing file is reported through the version text.
  ReadAirspaceFileInfo(L"\\none.qvb", name, version);
  EXPECT_EQ(version, L"File not found");
}

}  // namespace
