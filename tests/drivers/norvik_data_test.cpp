// Waypoints, routes and the declaration through the Norvik library and the
// recorder simulator: written, kept by the recorder, read back.
#include <gtest/gtest.h>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/device/DrvResult.h"
#include "tests/drivers/support/norvik_declaration.h"
#include "tests/drivers/support/norvik_library.h"

namespace mvtest {
namespace {

// Each test connects, sends text to the library and judges the outcome by reading it back, so a
// write counts as kept only if the recorder returns it. Waypoints are compared as whole texts,
// because the recorder's format changes them in known ways. Declarations are encoded by the text
// codec, decoded again after the read and compared field by field. The remaining tests disturb
// this path with a cancel, a task that is too long and a lost line.
const char kNorvikDataWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
    "\"LAUNCHES\",,,4630.000N,00715.000E,500.0m,5,270,800.0m,30.0m,\"123.500\",,,\r\n"
    "\"TURN1\",,,4645.500N,00730.250E,1000m,1,,,,,\"a turn point\",,\r\n"
    "\"FIELDX\",,,4650.000S,00740.000W,-20m,3,90,,,,,,\r\n"
    "-----Related Tasks-----\r\n"
    "\"Task\",\"LAUNCHES\",\"TURN1\",\"FIELDX\",\"LAUNCHES\"\r\n"
    "Options,GoalIsLine=True\r\n";

// What the recorder gives back: names of eight characters, the nearest whole feet, no
// runway lengths or descriptions, the route's inner points between empty ends.
const char kWaypointsBack[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
    "\"LAUNCHES\",,,4630.000N,00715.000E,499.9m,5,270,,,\"123.500\",,,\r\n"
    "\"TURN1   \",,,4645.500N,00730.250E,1000.0m,1,,,,,,,\r\n"
    "\"FIELDX  \",,,4650.000S,00740.000W,0.0m,3,90,,,,,,\r\n"
    "-----Related Tasks-----\r\n"
    "\"\",???,\"TURN1   \",\"FIELDX  \",???\r\n";

CDrvDeclaration Declared(int turnPoints = 2) { return SampleNorvikDeclaration(turnPoints); }

// A codec failure is recorded without stopping, as gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::string NorvikDataDeclarationText(const CDrvDeclaration& d) {
  std::string text;
  EXPECT_TRUE(CDrvTextCodec().WriteDeclaration(d, text));
  return text;
}

class NorvikData : public NorvikLibrary {
 protected:
  // Both the transfer and the decoding are checked here, so a failed read shows up as such and not
  // only as differing fields.
  CDrvDeclaration ReadBackDeclaration() {
    std::string text;
    EXPECT_EQ(m_driver->Answer("DevReadDecl", text), 0);
    CDrvDeclaration d;
    EXPECT_TRUE(CDrvTextCodec().ReadDeclaration(text, d)) << text;
    return d;
  }
};

// For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an
// empty string.
std::wstring Trimmed(const std::wstring& text) { return text.substr(0, text.find_last_not_of(L' ') + 1); }

// The sizes are asserted before the loop because it indexes both lists by the sent one. That
// assertion leaves only this helper; the calling test goes on.
void ExpectSameDeclaration(const CDrvDeclaration& back, const CDrvDeclaration& sent) {
  EXPECT_EQ(back.pilot, sent.pilot);
  EXPECT_EQ(back.gliderType, sent.gliderType);
  EXPECT_EQ(back.gliderId, sent.gliderId);
  EXPECT_EQ(back.competitionId, sent.competitionId);
  EXPECT_EQ(back.competitionClass, sent.competitionClass);
  EXPECT_EQ(back.taskNumber, sent.taskNumber);
  EXPECT_NEAR(back.declarationTime, sent.declarationTime, 1e-6);
  EXPECT_EQ(back.flightDate, sent.flightDate);
  ASSERT_EQ(back.points.size(), sent.points.size());
  for (size_t i = 0; i < sent.points.size(); ++i) {
    // Only the returned name is trimmed, as the recorder pads names with blanks; a sent name must
    // therefore not end in one.
    EXPECT_EQ(Trimmed(back.points[i].name), sent.points[i].name) << i;
    EXPECT_NEAR(back.points[i].latitude, sent.points[i].latitude, 1e-6) << i;
    EXPECT_NEAR(back.points[i].longitude, sent.points[i].longitude, 1e-6) << i;
  }
}

TEST_F(NorvikData, WaypointsAndRoutesAreKeptAndReadBack) {
  Connect();
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", kNorvikDataWaypoints), 0);
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0);
  // 500 m is 1640.4 ft, kept as 1640 ft and returned as 499.9 m; 1000 m becomes 3281 ft and
  // returns as 1000.0 m, while -20 m comes back as 0. LAUNCHES already has eight characters and
  // gets no padding.
  EXPECT_EQ(back, kWaypointsBack);
  // What came back goes up again unchanged.
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", back), 0);
  std::string again;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", again), 0);
  // Equality here shows that the rounding settles after one pass: 499.9 m is 1640.1 ft, which is
  // 1640 ft again.
  EXPECT_EQ(again, kWaypointsBack);
  // Read last, so the count covers all four transfers.
  EXPECT_EQ(m_sim->Collisions(), 0);
}

TEST_F(NorvikData, DeclarationIsKeptAndReadBack) {
  Connect();
  const CDrvDeclaration sent = Declared();
  ASSERT_EQ(m_driver->Write("DevWriteDecl", NorvikDataDeclarationText(sent)), 0);
  ExpectSameDeclaration(ReadBackDeclaration(), sent);
}

TEST_F(NorvikData, ACancelDuringAnAcknowledgedWriteDoesNotReportAFailure) {
  Connect();
  // The pilot cancels while the block is going out and in the pause after it:
  // the block still goes out whole and the recorder takes it, so the write is done.
  ProgressLog::cancelCode = kProgressStep;
  const CDrvDeclaration sent = Declared();
  EXPECT_EQ(m_driver->Write("DevWriteDecl", NorvikDataDeclarationText(sent)), 0);
  EXPECT_EQ(m_driver->Write("DevWriteWaypoints", kNorvikDataWaypoints), 0);
  // The reset comes before the read-back so that the cancel applies to the two writes alone.
  ProgressLog::Reset();
  ExpectSameDeclaration(ReadBackDeclaration(), sent);
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0);
  EXPECT_EQ(back, kWaypointsBack);
}

TEST_F(NorvikData, ATaskBeyondTheSlotsReachesNoRecorder) {
  Connect();
  // Ten turn points are the most that is accepted, and eleven are refused. The ten-point task is
  // written first so that there is something to find unchanged afterwards.
  const CDrvDeclaration kept = Declared(10);
  ASSERT_EQ(m_driver->Write("DevWriteDecl", NorvikDataDeclarationText(kept)), 0);
  EXPECT_EQ(m_driver->Write("DevWriteDecl", NorvikDataDeclarationText(Declared(11))), kDrvTooMany);
  // Reading the earlier task back whole shows that the refused one did not overwrite even part of
  // it.
  ExpectSameDeclaration(ReadBackDeclaration(), kept);
}

TEST_F(NorvikData, ALostLineFailsTheTransfers) {
  Connect();
  // The simulator is stopped before the pty end it works on is closed.
  m_sim->Stop();
  m_pty.CloseMaster();
  std::string text;
  // Any negative code will do: the test requires a failure, not a particular reason for it.
  EXPECT_LT(m_driver->Answer("DevReadWaypoints", text), 0);
  EXPECT_LT(m_driver->Write("DevWriteDecl", NorvikDataDeclarationText(Declared())), 0);
}

}  // namespace
}  // namespace mvtest
