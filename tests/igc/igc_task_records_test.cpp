// Task records handed to the task while a file is read.
#include <gtest/gtest.h>

#include "tests/igc/support/fake_task_link.h"
#include "tests/igc/support/igc_text.h"

namespace {

// Returns the calls the reader made on the task, in order, without the opening and closing ones.
// Both must have been logged, since erasing from an empty vector is undefined.
std::vector<std::wstring> Read(const std::string& text) {
  mvtest::FakeTaskLink task;
  CIgcFlight flight(nullptr, &task);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.ReadFromBuffer(text.data(), text.size());
  task.calls.erase(task.calls.begin());  // "clear"
  task.calls.pop_back();                 // "end"
  return task.calls;
}

}  // namespace

// The place among the C records alone decides the role: blank lines and surrounding spaces do not
// count. The last record is the landing only from the third on; with two, C2 stays the take-off.
// Whether C3 is a point or the landing thus depends on whether another C record follows.
TEST(IgcTaskRecords, CRecordsByPlace) {
  struct Case {
    std::string text;
    std::vector<std::wstring> calls;
  } cases[] = {
      {mvtest::Lines({"C1", "", "  C2  ", "C3", "", "C4"}),
       {L"header C1", L"takeoff C2", L"point C3", L"landing C4"}},
      {mvtest::Lines({"C1", "C2"}), {L"header C1", L"takeoff C2"}},
      {mvtest::Lines({"C1", "C2", "C3"}), {L"header C1", L"takeoff C2", L"landing C3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.calls) << c.text;
}

TEST(IgcTaskRecords, ZoneRecords) {
  // Leaves three points between take-off and landing: CSTART, CTP1 and CFINISH. A zone number is
  // the index in the record plus one, so -1, 0 and 1 give zones 0, 1 and 2, while index 2 would
  // give zone 3 and is dropped.
  const std::string points = mvtest::Lines({"C1", "C2", "CSTART", "CTP1", "CFINISH", "CLAND"});
  struct Case {
    std::initializer_list<const char*> lines;
    std::vector<std::wstring> zones;
  } cases[] = {
      // The start has index -1.
      {{"LLXNOZ=-1,R1=500m", "LLXNOZ=0,R1=1000m", "LLXNOZ=1,R1=3000m"},
       {L"zone 0 clear LLXNOZ=-1,R1=500m", L"zone 1 clear LLXNOZ=0,R1=1000m", L"zone 2 clear LLXNOZ=1,R1=3000m"}},
      // List form: one zone over three lines, cleared at its first.
      {{"LQVMOZN=0,Style=1", "LQVMOZN=0,SpeedStyle=2", "LQVMOZN=0,Lat=4630.000N"},
       {L"zone 1 clear LQVMOZN=0,Style=1", L"zone 1 keep LQVMOZN=0,SpeedStyle=2", L"zone 1 keep LQVMOZN=0,Lat=4630.000N"}},
      // Another prefix starts a new block.
      {{"LQVMOZN=0,Style=1", "LXXXOZN=0,Style=2"},
       {L"zone 1 clear LQVMOZN=0,Style=1", L"zone 1 clear LXXXOZN=0,Style=2"}},
      // No such point, no number, below -1.
      {{"LLXNOZ=2,R1=1", "LLXNOZ=x,R1=1", "LLXNOZ=-2,R1=1"}, {}},
  };
  for (const Case& c : cases) {
    std::string text = points;
    // The points text must already end in a line break, or the first zone line would run into
    // CLAND.
    for (const char* line : c.lines) text += std::string(line) + "\r\n";
    std::vector<std::wstring> calls = Read(text);
    // Drops one call for each of the six C records, so that only zone calls are compared.
    calls.erase(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(calls, c.zones) << *c.lines.begin();
  }
}

// A block is cleared when its prefix changes, not at each line: LQVMTSK and LQVMTSKN count as
// different prefixes, and the second LQVMTSKN line keeps what the first one set. Starts follow the
// same rule, so LXQWSTART discards the two LQVMSTART entries. The name runs to the end of the
// line, its own comma included. The FLARM line and the fix cause no call.
TEST(IgcTaskRecords, OptionsNameAndStarts) {
  const std::vector<std::wstring> expected = {
      L"options clear LQVMTSK,TaskTime=0s",
      L"options clear LQVMTSKN,TaskTime=0s",
      L"options keep LQVMTSKN,AAT=1",
      L"name Alpine, north",
      L"starts clear",
      L"start C4630500N01403250EOne",
      L"start C4630500N01403250ETwo",
      L"starts clear",
      L"start C4630500N01403250EThree",
  };
  EXPECT_EQ(Read(mvtest::Lines({"LQVMTSK,TaskTime=0s", "LQVMTSKN,TaskTime=0s", "LQVMTSKN,AAT=1",
                                "LQVMNAME,Alpine, north", "LQVMSTART,C4630500N01403250EOne",
                                "LQVMSTART,C4630500N01403250ETwo", "LXQWSTART,C4630500N01403250EThree",
                                "LXNNFLARM:MODE,ON", "B1015304630500N01403250EA0152001587"})),
            expected);
}
