// Names a recorder gives its flights stay inside the pilot's folder.
#include <gtest/gtest.h>

#include "drivers/host/flights/DeviceFileName.h"
#include "drivers/host/flights/FlightRequest.h"
#include "drivers/host/flights/FlightRows.h"

namespace {

// Checks that a name from a recorder is either kept unchanged or refused, and that only a kept one
// is joined to the pilot's folder in a download request. A refusal shows as an empty string from
// SafeDeviceFileName and as false from BuildFlightRequest.
TEST(DeviceFileName, NamesThatWouldLeaveTheFolderAreRefused) {
  // Names are strings and not pointers, because the one with a NUL inside needs its length of 7; a
  // pointer would end it after the "a". Two leading dots are fine when more follows.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"3B5L1011.IGC", L"3B5L1011.IGC"},
      {L"flight one.igc", L"flight one.igc"},
      {L"..", L""},
      {L".", L""},
      {L"", L""},
      {L"..\\..\\Windows\\x.igc", L""},
      {L"../x.igc", L""},
      {L"\\Program Files\\mVentora\\mventora", L""},
      {L"C:x.igc", L""},
      {L"a\tb.igc", L""},
      {std::wstring(L"a\0b.igc", 7), L""},
      {L"a\x7F.igc", L""},
      {L"..a.igc", L"..a.igc"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeDeviceFileName(name), safe) << name.size();
}

TEST(DeviceFileName, JoinPutsOneSeparatorBetween) {
  EXPECT_EQ(JoinFolder(L"\\Flights", L"a.igc"), L"\\Flights\\a.igc");
  EXPECT_EQ(JoinFolder(L"\\Flights\\", L"a.igc"), L"\\Flights\\a.igc");
}

}  // namespace

namespace {

TEST(FlightRequest, TheTargetStaysInTheFolderAndSecureModeIsAskedOnlyWhenWanted) {
  CFlightRow row;
  row.flid = L"3";
  row.file = L"3B5L1011.IGC";
  std::wstring request;
  ASSERT_TRUE(BuildFlightRequest(row, L"\\Flights", false, request));
  EXPECT_EQ(request, L"flid=3\r\nfile=\\Flights\\3B5L1011.IGC");
  ASSERT_TRUE(BuildFlightRequest(row, L"\\Flights\\", true, request));
  EXPECT_EQ(request, L"flid=3\r\nfile=\\Flights\\3B5L1011.IGC\r\nsecure=1");
  row.file = L"..\\..\\Program Files\\mVentora\\mventora";
  // Filled beforehand to show that a refusal leaves the caller's text untouched.
  request = L"kept";
  EXPECT_FALSE(BuildFlightRequest(row, L"\\Flights", false, request));
  EXPECT_EQ(request, L"kept");
}

}  // namespace
