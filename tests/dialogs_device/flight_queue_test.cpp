// The flights a "Download last flight" run takes from a recorder's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/device/transfer/DeviceFlightQueue.h"

namespace {

const wchar_t kHeader[] = L"flid,file,date,tkf,lnd,plt\n";

std::vector<std::wstring> Taken(CDeviceFlightQueue& queue) {
  std::vector<std::wstring> files;
  while (const CFlightRow* row = queue.Next()) files.push_back(row->file);
  return files;
}

// Only the newest date's flights, newest take-off first, whatever the list's order.
TEST(DeviceFlightQueue, TakesTheNewestDateNewestFirst) {
  CDeviceFlightQueue queue;
  queue.Load(std::wstring(kHeader) +
             L"1,A.IGC,01.06.2024,10:00:00,11:00:00,P\n"
             L"2,B.IGC,03.06.2024,09:00:00,10:00:00,P\n"
             L"3,C.IGC,02.06.2024,12:00:00,13:00:00,P\n"
             L"4,D.IGC,03.06.2024,15:30:00,16:00:00,P\n"
             L"5,E.IGC,03.06.2024,11:00:00,12:00:00,P\n");
  EXPECT_EQ(Taken(queue), (std::vector<std::wstring>{L"D.IGC", L"E.IGC", L"B.IGC"}));
  EXPECT_GT(queue.FirstDate(), 0);
}

// Over midnight the landing is the next day; the order follows the take-off.
TEST(DeviceFlightQueue, ALandingBeforeItsTakeOffIsOnTheNextDay) {
  CDeviceFlightQueue queue;
  queue.Load(std::wstring(kHeader) + L"1,LATE.IGC,03.06.2024,23:30:00,00:30:00,P\n"
                                     L"2,EARLY.IGC,03.06.2024,08:00:00,09:00:00,P\n");
  ASSERT_EQ(queue.Rows().size(), 2u);
  const CFlightRow& late = queue.Rows()[1];
  EXPECT_EQ(late.file, L"LATE.IGC");
  EXPECT_NEAR(late.landing - late.takeoff, 1.0 / 24, 1e-6);
  EXPECT_EQ(Taken(queue), (std::vector<std::wstring>{L"LATE.IGC", L"EARLY.IGC"}));
}

// An empty list takes nothing; the date a run found earlier stays.
TEST(DeviceFlightQueue, AnEmptyListKeepsTheEarlierRunsDate) {
  CDeviceFlightQueue queue;
  queue.Load(kHeader);
  EXPECT_EQ(queue.Next(), nullptr);
  EXPECT_LT(queue.FirstDate(), 0) << "no flight was ever taken";
  queue.Load(std::wstring(kHeader) + L"1,A.IGC,01.06.2024,10:00:00,11:00:00,P\n");
  ASSERT_NE(queue.Next(), nullptr);
  const double found = queue.FirstDate();
  queue.Load(kHeader);
  EXPECT_EQ(queue.Next(), nullptr);
  EXPECT_EQ(queue.FirstDate(), found);
}

}  // namespace
