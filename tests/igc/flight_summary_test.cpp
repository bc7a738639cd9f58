// The quick summary read and the size limit of both readers.
#include <gtest/gtest.h>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "igc/FlightStats.h"
#include "tests/igc/support/igc_text.h"
#include "tests/support/temp_device_root.h"

namespace {

// The fixture keeps one flight, one info and one statistics object for a whole test, so a later
// read meets what an earlier one left. SetUp releases the exclusive lock on both before a test
// reads. info is declared before flight, so it is built first and outlives the flight that points
// at it.
class FlightSummary : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
  }
  // Overwrites the same host file on each call and reads it through its device path; a later
  // ReadTaskFromFile of f.igc sees the last text given here.
  bool Summarise(const std::string& text) {
    MakeHostFile("f.igc", text);
    return flight.ReadSummary(L"\\f.igc", units, stats, hasStats);
  }

  CUnitConverter units;
  CFlightStats stats;
  bool hasStats = false;
  CFlightInfo info;
  CIgcFlight flight{&info, nullptr};
};

// Times are 09:00:00, 09:00:01, 11:00:00 and 11:00:01. They differ from the 08:50 and 11:30 of the
// statistics lines, so a test can tell which source a time stamp came from.
const char* const kFixes[] = {"B0900004630500N01403250EV0152001587", "B0900014630500N01403250EA0152001587",
                              "B1100004630500N01403250EA0152001587", "B1100014630500N01403250EV0152001587"};

// The tail lands behind the B records, so the reader has to get past the fixes to find the L
// records.
std::string Flight(std::initializer_list<const char*> tail) {
  std::string text = mvtest::Lines({"AXQW5Q1", "HFDTE030524", "HFPLTPILOT:Eva", "", "C030524090000030524000102"});
  for (const char* fix : kFixes) text += std::string(fix) + "\r\n";
  return text + mvtest::Lines(tail);
}

}  // namespace

TEST_F(FlightSummary, StatisticsBlockAnswersAlone) {
  ASSERT_TRUE(Summarise(Flight({"LMQV::TKOFFLAND:1,20240503085000,20240503113000", "LMQV::TKOFFLANDALT:1,500,480",
                                "LMQV::ENDINFO", "G0123456789"})));
  EXPECT_TRUE(hasStats);
  EXPECT_EQ(stats.timeStamps.GetSize(), 2) << "no fix times added";
  EXPECT_EQ(stats.takeoffAltitude, 500);
  EXPECT_EQ(info.pilot, L"Eva");
}

TEST_F(FlightSummary, OnlyTheLaterOfTwoBlocks) {
  // The first block has a landing at 10:00 and altitudes; the second lands at 11:30 and has none.
  // An unset takeoff altitude of -16384, not 111, shows that nothing of the first block is carried
  // over.
  ASSERT_TRUE(Summarise(Flight({"LMQV::TKOFFLAND:1,20240503085000,20240503100000", "LMQV::TKOFFLANDALT:1,111,222",
                                "LMQV::ENDINFO", "LMQV::TKOFFLAND:1,20240503085000,20240503113000",
                                "LMQV::ENDINFO"})));
  EXPECT_EQ(stats.timeStamps.GetSize(), 2);
  // Times are in days, so 1e-9 is about 0.09 ms.
  EXPECT_NEAR(stats.GetLandingTime(), MakeDate(2024, 5, 3) + MakeTime(11, 30, 0, 0), 1e-9);
  EXPECT_EQ(stats.takeoffAltitude, -16384);
}

TEST_F(FlightSummary, FixTimesWithoutStatistics) {
  ASSERT_TRUE(Summarise(Flight({"LQV::HFGTYGLIDERTYPE:Ka 8", "G0123456789"})));
  EXPECT_FALSE(hasStats);
  EXPECT_EQ(info.gliderType, L"Ka 8") << "header text carried in an L record";
  ASSERT_EQ(stats.timeStamps.GetSize(), 2);
  // The first and last fixes carry 'V': the valid ones inside count.
  EXPECT_EQ(stats.timeStamps.GetAt(0), L"20240503090001");
  EXPECT_EQ(stats.timeStamps.GetAt(1), L"20240503110000");
}

TEST_F(FlightSummary, LastFixEarlierThanFirst) {
  ASSERT_TRUE(Summarise(mvtest::Lines({"HFDTE030524", "B2300004630500N01403250EA0152001587",
                                       "B0100004630500N01403250EA0152001587"})));
  // 01:00 on the header's date would lie before the 23:00 start, so the second stamp repeats the
  // first instead of moving to the next day.
  EXPECT_EQ(stats.timeStamps.GetAt(0), L"20240503230000");
  EXPECT_EQ(stats.timeStamps.GetAt(1), L"20240503230000");
}

TEST_F(FlightSummary, NothingToSay) {
  // An empty file, a header without fixes, and a lone fix marked 'V' each give neither statistics
  // nor a usable fix time.
  for (const std::string& text : {std::string(), mvtest::Lines({"AXQW5Q1", "HFDTE030524"}),
                                  mvtest::Lines({"B0900004630500N01403250EV0152001587"})}) {
    EXPECT_FALSE(Summarise(text)) << text;
    EXPECT_FALSE(hasStats);
  }
  EXPECT_FALSE(flight.ReadSummary(L"\\missing.igc", units, stats, hasStats));
}

// A time that is no time of day (hour 24 or 25, minute or second 60 or 61)
// costs that fix only: the read goes on and the fixes around it stay, while a
// flight that goes through midnight in times of day reads whole.
TEST_F(FlightSummary, AFixTimeThatIsNoTimeOfDayIsSkippedAndTheRestRead) {
  const char* kBefore = "B2359594630500N01403250EA0152001587";
  for (const char* bad : {"B2400014630500N01403250EA0152001587", "B2500004630500N01403250EA0152001587",
                          "B2361004630500N01403250EA0152001587", "B2359604630500N01403250EA0152001587"}) {
    SCOPED_TRACE(bad);
    // The bad record stands between 23:59:58 and 23:59:59, so a count of 2 means that both
    // neighbours were kept.
    MakeHostFile("on.igc", mvtest::Lines({"HFDTE030524", "B2359584630500N01403250EA0152001587", bad, kBefore}));
    int reserved = 0;
    ASSERT_EQ(flight.ReadTaskFromFile(L"\\on.igc", reserved), 1);
    EXPECT_EQ(flight.GetReadError(), L"");
    EXPECT_EQ(flight.GetFixCount(), 2);
  }
  // One date record serves both fixes, 23:59:59 and 00:00:01; the step back in time of day must
  // not cost the second one.
  MakeHostFile("day.igc", mvtest::Lines({"HFDTE030524", kBefore, "B0000014630500N01403250EA0152001587"}));
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\day.igc", reserved), 1);
  EXPECT_EQ(flight.GetReadError(), L"");
  ASSERT_EQ(flight.GetFixCount(), 2);
}

TEST_F(FlightSummary, SizeLimitOfBothReaders) {
  std::string text = Flight({});
  // Trailing blanks bring the file to exactly kIgcMaxFileSize bytes without adding a record. The
  // limit is inclusive: this size reads, one byte more is refused.
  const std::string atLimit = text + std::string(kIgcMaxFileSize - text.size(), ' ');
  EXPECT_TRUE(Summarise(atLimit));
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\f.igc", reserved), 1);
  // The whole read keeps the fixes marked 'V' too, unlike the summary's time stamps.
  EXPECT_EQ(flight.GetFixCount(), 4);

  EXPECT_FALSE(Summarise(atLimit + " "));
  EXPECT_EQ(info.pilot, L"") << "the summary clears even when it refuses";
  // A refused whole read leaves what was read before.
  flight.ReadFromBuffer(text.data(), text.size());
  // f.igc still holds the oversized text from the refused summary. The buffer read just before put
  // the pilot back, so the checks below can show that this refusal clears nothing.
  EXPECT_EQ(flight.ReadTaskFromFile(L"\\f.igc", reserved), 0);
  EXPECT_EQ(flight.GetFixCount(), 4);
  EXPECT_EQ(info.pilot, L"Eva");
  // The caller can ask for less.
  MakeHostFile("small.igc", text);
  EXPECT_EQ(flight.ReadTaskFromFile(L"\\small.igc", reserved, text.size() - 1), 0);
  EXPECT_EQ(flight.ReadTaskFromFile(L"\\small.igc", reserved, text.size()), 1);
}
