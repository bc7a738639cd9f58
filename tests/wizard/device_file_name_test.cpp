// Names a recorder gives its flights stay inside the pilot's folder.
#include <gtest/gtest.h>

#include "wizard/files/DeviceFileName.h"

namespace {

TEST(DeviceFileName, NamesThatWouldLeaveTheFolderAreRefused) {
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
