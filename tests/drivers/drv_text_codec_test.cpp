// The texts a driver library reads and writes across its boundary, through
// the program's own waypoint and flight-file code.
#include <gtest/gtest.h>

#include <cmath>

#include "drivers/framework/codec/DrvTextCodec.h"

namespace {
// Runs CDrvTextCodec over task declarations and waypoint lists. The tests either fill a structure,
// write it and read the text back, or hand the reader a fixed text and look at what it makes of
// it. The structures hold angles in radians while the texts hold degrees and minutes, so values
// are multiplied by kDegree on the way in and positions are compared within kMinuteThousandth, not
// for equality.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Positions survive to a thousandth of a minute.
constexpr double kMinuteThousandth = kDegree / 60000.0;

// The same Home stands at both ends, with start, turn and finish at indexes 1, 2 and 3. Tests
// below set zones by these indexes or cut the list, so a point inserted in front would shift what
// they check. The finish has a negative longitude, which makes the round trip cover the western
// hemisphere as well.
CDrvDeclaration SampleDeclaration() {
  CDrvDeclaration d;
  d.pilot = L"Ana Test";
  d.gliderType = L"LS 8";
  d.gliderId = L"D-1234";
  d.competitionId = L"AT";
  d.taskNumber = 3;
  d.points = {{L"Home", 46.5 * kDegree, 14.1 * kDegree},
              {L"Start", 46.51 * kDegree, 14.12 * kDegree},
              {L"Turn One", 47.2 * kDegree, 15.0 * kDegree},
              {L"Finish", 46.52 * kDegree, -14.13 * kDegree},
              {L"Home", 46.5 * kDegree, 14.1 * kDegree}};
  return d;
}
}  // namespace

TEST(DrvTextCodec, DeclarationReadsBackAsWritten) {
  CDrvTextCodec codec;
  const CDrvDeclaration d = SampleDeclaration();
  std::string text;
  ASSERT_TRUE(codec.WriteDeclaration(d, text));
  // The pilot line must come first: 11 characters of prefix, 8 of name and the line end make the
  // 21 compared.
  EXPECT_EQ(text.substr(0, 21), "HPPLTPILOT:Ana Test\r\n");
  // 46.51 degrees is 46 degrees 30.600 minutes, written 4630600N, and 14.12 degrees is 14 degrees
  // 07.200 minutes, written 01407200E.
  EXPECT_NE(text.find("C4630600N01407200EStart\r\n"), std::string::npos) << text;
  CDrvDeclaration back;
  ASSERT_TRUE(codec.ReadDeclaration(text, back));
  EXPECT_EQ(back.pilot, d.pilot);
  EXPECT_EQ(back.gliderType, d.gliderType);
  EXPECT_EQ(back.gliderId, d.gliderId);
  EXPECT_EQ(back.competitionId, d.competitionId);
  EXPECT_EQ(back.taskNumber, 3);
  ASSERT_EQ(back.points.size(), d.points.size());
  for (size_t i = 0; i < d.points.size(); ++i) {
    EXPECT_EQ(back.points[i].name, d.points[i].name);
    EXPECT_NEAR(back.points[i].latitude, d.points[i].latitude, kMinuteThousandth);
    EXPECT_NEAR(back.points[i].longitude, d.points[i].longitude, kMinuteThousandth);
  }
}

// What the device transfer dialog sends: zone, option and name records too.
TEST(DrvTextCodec, DeclarationWithTaskRecordsKeepsItsPoints) {
  // The first C line carries the task number in the four digits before its last two, here 0007.
  // The five C lines after it are the points, and the all-zero ones at both ends count as points
  // too.
  const std::string text =
      "HPPLTPILOT:Ana\r\nC030524083005040524000701\r\nC0000000N00000000E\r\nC4630600N01407200EStart::500\r\n"
      "C4712000N01500000ETurn\r\nC4631200N01407800EFinish\r\nC0000000N00000000E\r\n"
      "OZ=-1,Style=2,R1=1.000km,A1=45,R2=0.000km,A2=0,A12=0.0,SpeedStyle=0,Maxa=0m,Autonext=1\r\n"
      "TSK,TaskTime=0s\r\nNAME,Round\r\n";
  CDrvDeclaration d;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(text, d));
  EXPECT_EQ(d.taskNumber, 7);
  ASSERT_EQ(d.points.size(), 5u);
  // The "::500" behind the name in the record must not end up in the name.
  EXPECT_EQ(d.points[1].name, L"Start");
  EXPECT_EQ(d.points[3].name, L"Finish");
}

// The points' own zones travel with them: written for the host only where a
// point has one, for a recorder for every point (its default zone spelled
// out); a list-form zone is read from its three lines.
TEST(DrvTextCodec, DeclarationZonesTravelWithTheirPoints) {
  CDrvDeclaration d = SampleDeclaration();
  d.taskName = L"Round";
  // A zone is kept as the text that follows the "OZ=n," prefix, so the same string can be searched
  // for in the output and compared after reading.
  d.points[1].zone = L"Style=2,R1=1.000km,A1=45,R2=0.000km,A2=0,A12=0.0,SpeedStyle=0,Maxa=0m,Autonext=1";
  d.points[3].zone = L"Style=1,R1=0.500km,A1=180,R2=0.000km,A2=0,A12=0.0,SpeedStyle=3,Maxa=0m,Line=1,Autonext=0";
  CDrvTextCodec codec;
  std::string host;
  ASSERT_TRUE(codec.WriteDeclaration(d, host));
  // The number after OZ is the point's index less two: the start at index 1 gives -1, the turn at
  // index 2 gives 0 and the finish at index 3 gives 1.
  EXPECT_NE(host.find("\r\nOZ=-1,Style=2,R1=1.000km,A1=45,R2=0.000km,A2=0,A12=0.0,SpeedStyle=0,Maxa=0m,Autonext=1\r\n"),
            std::string::npos)
      << host;
  EXPECT_NE(host.find("\r\nOZ=1,Style=1,R1=0.500km,A1=180,R2=0.000km,A2=0,A12=0.0,SpeedStyle=3,Maxa=0m,Line=1,"
                      "Autonext=0\r\n"),
            std::string::npos)
      << host;
  EXPECT_EQ(host.find("OZ=0,"), std::string::npos) << "the turn point keeps its default zone: " << host;
  EXPECT_NE(host.find("\r\nNAME,Round\r\n"), std::string::npos) << host;

  std::string recorder;
  ASSERT_TRUE(codec.WriteRecorderDeclaration(d, recorder));
  // The recorder form puts LQVM in front of the zone and name records; what follows the prefix has
  // the same layout as in the host form.
  EXPECT_NE(recorder.find("\r\nLQVMOZ=-1,Style=2,R1=1.000km,"), std::string::npos) << recorder;
  EXPECT_NE(recorder.find("\r\nLQVMOZ=0,Style=5,R1=0.010km,A1=180,"), std::string::npos) << recorder;
  EXPECT_NE(recorder.find("\r\nLQVMOZ=1,Style=1,R1=0.500km,"), std::string::npos) << recorder;
  EXPECT_NE(recorder.find("\r\nLQVMNAME,Round\r\n"), std::string::npos) << recorder;

  // One reader has to accept both forms. The turn point's zone is not compared, because the
  // recorder text spells out a default where the original has an empty string.
  for (const std::string& text : {host, recorder}) {
    CDrvDeclaration back;
    ASSERT_TRUE(codec.ReadDeclaration(text, back)) << text;
    ASSERT_EQ(back.points.size(), d.points.size());
    EXPECT_EQ(back.points[1].zone, d.points[1].zone);
    EXPECT_EQ(back.points[3].zone, d.points[3].zone);
    EXPECT_EQ(back.taskName, L"Round");
  }
  // The three OZN=0 lines belong to the point at index 2 and are joined with commas into one zone,
  // without their prefixes. No line names another number, so the start's zone stays empty.
  const std::string list =
      "C030524083005040524000701\r\nC4630600N01407200EHome\r\nC4630600N01407200EStart\r\nC4712000N01500000ETurn\r\n"
      "C4631200N01407800EFinish\r\nC4630600N01407200EHome\r\n"
      "OZN=0,Style=1,R1=3.000km,A1=90,R2=0.500km,A2=180,A12=12.5\r\nOZN=0,SpeedStyle=2,Maxa=2000m,Autonext=1,AAT=1\r\n"
      "OZN=0,Lat=4712.000N,Lon=01500.000E\r\n";
  CDrvDeclaration back;
  ASSERT_TRUE(codec.ReadDeclaration(list, back));
  ASSERT_EQ(back.points.size(), 5u);
  EXPECT_EQ(back.points[1].zone, L"");
  EXPECT_EQ(back.points[2].zone,
            L"Style=1,R1=3.000km,A1=90,R2=0.500km,A2=180,A12=12.5,SpeedStyle=2,Maxa=2000m,Autonext=1,AAT=1,"
            L"Lat=4712.000N,Lon=01500.000E");
}

TEST(DrvTextCodec, DeclarationWithoutTaskHasNoPoints) {
  CDrvDeclaration d = SampleDeclaration();
  // With a single point left there is no task, and the exact comparison below shows that no C
  // record is written even though taskNumber is still 3. Writing still succeeds.
  d.points.resize(1);
  std::string text;
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(d, text));
  EXPECT_EQ(text, "HPPLTPILOT:Ana Test\r\nHPGTYGLIDERTYPE:LS 8\r\nHPGIDGLIDERID:D-1234\r\nHPCIDCOMPETITIONID:AT\r\n");
}


// A waypoint text that does not read whole must never reach a device that
// erases its memory before it takes the list.
TEST(DrvTextCodec, CupTextThatDoesNotReadWholeIsRefused) {
  // The first text has a good row followed by one without coordinates, the second has a header
  // without lat and lon columns, and the third starts with data and no header. One bad row is
  // enough to refuse the whole list.
  const char* const texts[] = {
      "name,code,country,lat,lon,elev,style\r\n\"A\",,,4630.000N,00715.000E,500m,1\r\n\"B\",,,,,,1\r\n",
      "name,code,country,elev\r\n\"A\",,,500m\r\n",
      "\"A\",,,4630.000N,00715.000E,500m,1\r\n",
  };
  for (const char* text : texts) {
    CDrvWaypointSet set;
    EXPECT_FALSE(CDrvTextCodec().ReadCup(text, set)) << text;
  }
}

TEST(DrvTextCodec, CupRoutesReferToTheirWaypointsByName) {
  CDrvWaypointSet set;
  // The comma in the first name and the quotes in the second description would break the columns
  // unless the writer quotes them. The second waypoint lies south and west, so both signs must
  // survive.
  set.waypoints = {{L"Home, field", L"HF", L"DE", L"", L"", 46.5 * kDegree, 7.25 * kDegree, 512, 5, 270},
                   {L"Turn", L"", L"", L"a \"turn\"", L"", -33.5 * kDegree, -70.75 * kDegree, 1000, 1}};
  // Route entries are indexes into waypoints. The -1 refers to none of them and must come back in
  // its place, since dropping it would shift the point behind it; waypoint 0 is used twice and
  // must resolve to the same index both times.
  set.routes = {{L"Out and back", {0, 1, -1, 0}}};
  std::string text;
  ASSERT_TRUE(CDrvTextCodec().WriteCup(set, text));
  CDrvWaypointSet back;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(text, back)) << text;
  ASSERT_EQ(back.waypoints.size(), 2u);
  EXPECT_EQ(back.waypoints[0].name, L"Home, field");
  EXPECT_EQ(back.waypoints[0].code, L"HF");
  EXPECT_EQ(back.waypoints[0].runwayDirection, 270);
  EXPECT_EQ(back.waypoints[0].elevation, 512);
  EXPECT_EQ(back.waypoints[1].description, L"a \"turn\"");
  EXPECT_NEAR(back.waypoints[1].latitude, -33.5 * kDegree, kMinuteThousandth);
  EXPECT_NEAR(back.waypoints[1].longitude, -70.75 * kDegree, kMinuteThousandth);
  ASSERT_EQ(back.routes.size(), 1u);
  EXPECT_EQ(back.routes[0].name, L"Out and back");
  EXPECT_EQ(back.routes[0].points, (std::vector<int>{0, 1, -1, 0}));
}
