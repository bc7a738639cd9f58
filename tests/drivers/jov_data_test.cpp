// Waypoints, tasks and the declaration through the Jov library and the
// GPS-NAV recorder simulator: written, kept by the recorder, read back.
#include <gtest/gtest.h>

#include <numbers>

#include "drivers/framework/app/DrvMessageBox.h"
#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/host/DriverMessageBox.h"
#include "tests/drivers/support/jov_library.h"
#include "tests/drivers/support/norvik_declaration.h"

namespace mvtest {
namespace {

constexpr double kRad = std::numbers::pi / 180;
// The recorder keeps a 24-bit circle (half a step), the written line
// ten-thousandths of a minute and the CUP text thousandths, both truncated.
constexpr double kWaypointTolerance = (360.0 / 16777216 / 2 + 1.0 / 600000 + 1.0 / 60000) * kRad;
// The declaration keeps hundredths of a minute.
constexpr double kDeclaredTolerance = 0.005 / 60 * kRad;

const char kWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
    "\"HOME\",,,4630.000N,00715.000E,500.0m,5,,,,,\"grass strip\",,\r\n"
    "\"A LONG TURNPOINT\",,,4645.500N,00730.250E,1000.0m,1,,,,,,,\r\n"
    "\"FIELDX\",,,3350.125S,07040.000W,20.0m,3,,,,,,,\r\n"
    "-----Related Tasks-----\r\n"
    "\"Tri\",\"???\",\"HOME\",\"A LONG TURNPOINT\",\"FIELDX\",\"HOME\",\"???\"\r\n";

CDrvWaypointSet ReadCup(const std::string& text) {
  CDrvWaypointSet set;
  EXPECT_TRUE(CDrvTextCodec().ReadCup(text, set)) << text;
  return set;
}

std::string DeclarationText(const CDrvDeclaration& d) {
  std::string text;
  EXPECT_TRUE(CDrvTextCodec().WriteDeclaration(d, text));
  return text;
}

class JovData : public JovLibrary {
 protected:
  CDrvDeclaration ReadBackDeclaration() {
    std::string text;
    EXPECT_EQ(m_driver->Answer("DevReadDecl", text), 0) << Log();
    CDrvDeclaration d;
    EXPECT_TRUE(CDrvTextCodec().ReadDeclaration(text, d)) << text;
    return d;
  }
};

TEST_F(JovData, WaypointsAndTheirTaskAreKeptAndReadBack) {
  StartRecorder({}, false);
  ASSERT_EQ(Open(), 0) << Log();
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", kWaypoints), 0) << Log();
  EXPECT_EQ(Peek([](CJovSimulator& s) { return s.Owner(); }), "Ventora" + std::string(57, ' '));
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0) << Log();
  const CDrvWaypointSet sent = ReadCup(kWaypoints), got = ReadCup(back);
  ASSERT_EQ(got.waypoints.size(), 3u) << back;
  const wchar_t* names[] = {L"HOME", L"A LONG TURNP", L"FIELDX"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got.waypoints[i].name, names[i]);
    EXPECT_NEAR(got.waypoints[i].latitude, sent.waypoints[i].latitude, kWaypointTolerance) << i;
    EXPECT_NEAR(got.waypoints[i].longitude, sent.waypoints[i].longitude, kWaypointTolerance) << i;
    EXPECT_EQ(got.waypoints[i].elevation, sent.waypoints[i].elevation) << i;
  }
  EXPECT_EQ(got.waypoints[0].description, L"grass strip");
  // Flags as the styles give them: an airfield, a turn point, an outlanding field.
  const std::vector<int> flags = Peek([](CJovSimulator& s) {
    std::vector<int> f;
    for (const auto& w : s.Waypoints()) f.push_back(w.flags);
    return f;
  });
  EXPECT_EQ(flags, (std::vector<int>{11, 1, 11}));
  ASSERT_EQ(got.routes.size(), 1u) << back;
  EXPECT_EQ(got.routes[0].name, L"Task A");
  EXPECT_EQ(got.routes[0].points, (std::vector<int>{-1, 0, 1, 2, 0, -1}));
}

TEST_F(JovData, MoreWaypointsThanTheRecorderHoldsAreNotSent) {
  StartRecorder({}, false);
  ASSERT_EQ(Open(), 0) << Log();
  std::string text = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n";
  for (int i = 0; i < 251; ++i) text += "\"P" + std::to_string(i) + "\",,,4630.000N,00715.000E,500.0m,1,,,,,,,\r\n";
  EXPECT_EQ(m_driver->Write("DevWriteWaypoints", text), kDrvTooMany);
  EXPECT_EQ(Peek([](CJovSimulator& s) { return s.Owner(); }), "") << "nothing reached the recorder";
}

TEST_F(JovData, ADeclarationIsKeptAndReadBack) {
  StartRecorder({}, false);
  ASSERT_EQ(Open(), 0) << Log();
  CDrvDeclaration sent = SampleNorvikDeclaration(3);
  sent.pilot = L"JANE ROE";
  sent.competitionId = L"Q7";
  ASSERT_EQ(m_driver->Write("DevWriteDecl", DeclarationText(sent)), 0) << Log();
  EXPECT_EQ(Peek([](CJovSimulator& s) { return s.Pilot(); }), "JANE ROE") << "no flights: no question";
  EXPECT_EQ(Peek([](CJovSimulator& s) { return s.CompetitionId(); }), "Q7");
  const CDrvDeclaration back = ReadBackDeclaration();
  EXPECT_EQ(back.pilot, L"JANE ROE");
  EXPECT_EQ(back.gliderType, L"ASW 28");
  EXPECT_EQ(back.competitionId, L"Q7");
  // Take-off and landing stay off the recorder: the task's points come back between them.
  ASSERT_EQ(back.points.size(), sent.points.size());
  for (size_t i = 1; i + 1 < sent.points.size(); ++i) {
    EXPECT_EQ(back.points[i].name, sent.points[i].name) << i;
    EXPECT_NEAR(back.points[i].latitude, sent.points[i].latitude, kDeclaredTolerance) << i;
    EXPECT_NEAR(back.points[i].longitude, sent.points[i].longitude, kDeclaredTolerance) << i;
  }
  // The same task again: the stored task is found, no second one is made.
  ASSERT_EQ(m_driver->Write("DevWriteDecl", DeclarationText(sent)), 0) << Log();
  EXPECT_EQ(Peek([](CJovSimulator& s) { return s.DeclaredTask(); }), 0);
  EXPECT_TRUE(Peek([](CJovSimulator& s) { return s.Task(1); }).empty());
}

// A new pilot on a recorder with flights would erase them: the host's box
// asks the pilot. Without a box, or with No, nothing reaches the recorder
// (the task's points are all stored); Yes writes the new pilot.
TEST_F(JovData, ChangingThePilotOverStoredFlightsAsksThePilot) {
  struct Case {
    const char* what;
    int answer;  // the host box's answer; -1: the host offers no box
    int result;
    const char* pilot;
  } cases[] = {
      {"no box in the host", -1, -11, "JOHN  DOE"},
      {"the pilot says No", kDrvAnswerNo, -11, "JOHN  DOE"},
      {"the pilot says Yes", kDrvAnswerYes, 0, "JANE ROE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> asked;
    unsigned type = 0;
    if (c.answer >= 0) {
      SetDriverMessageBoxHandler([&](const std::wstring& text, const std::wstring&, unsigned t) {
        asked.push_back(text);
        type = t;
        return c.answer;
      });
    }
    CDrvDeclaration sent = SampleNorvikDeclaration(3);
    sent.pilot = L"JANE ROE";
    StartRecorder();
    // The recorder's own points, put in while its thread is stopped.
    Peek([&](CJovSimulator& sim) {
      for (size_t i = 1; i + 1 < sent.points.size(); ++i)
        sim.AddWaypoint(std::string(sent.points[i].name.begin(), sent.points[i].name.end()),
                        sent.points[i].latitude / kRad, sent.points[i].longitude / kRad, 100);
      return 0;
    });
    ASSERT_EQ(Open(), 0) << Log();
    EXPECT_EQ(m_driver->Write("DevWriteDecl", DeclarationText(sent)), c.result) << Log();
    SetDriverMessageBoxHandler(nullptr);
    EXPECT_NE(Log().find("will erase 2 logs stored in recorder. Continue?"), std::string::npos);
    if (c.answer >= 0) {
      EXPECT_EQ(asked, std::vector<std::wstring>{L"Changing GPS-NAV configuration will erase 2 logs stored in recorder. Continue?"});
      EXPECT_EQ(type & 0xF, kDrvBoxYesNo);
    }
    EXPECT_EQ(Peek([](CJovSimulator& s) { return s.Pilot(); }), c.pilot);
    if (c.result != 0) {
      EXPECT_EQ(Peek([](CJovSimulator& s) { return s.DeclaredTask(); }), -1);
      EXPECT_EQ(Peek([](CJovSimulator& s) { return s.Owner(); }), "") << "no waypoint upload";
    }
  }
}

}  // namespace
}  // namespace mvtest
