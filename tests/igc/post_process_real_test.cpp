// Post-processing of the real flight, and the take-off and landing records
// written back only into the program's own files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/geo/Geodesy.h"
#include "core/lists/StrList.h"
#include "igc/DateTimeStamp.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "igc/postprocess/FlightPostProcess.h"
#include "igc/postprocess/TakeoffLandingRecords.h"
#include "igc/security/IgcSecurity.h"
#include "tests/igc/support/fake_task_link.h"
#include "tests/support/temp_device_root.h"

namespace {

// Works on a fresh copy of a recorded flight, read into memory before each test.
class PostProcessRealFlight : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("Flights/0asljd01.igc", "");
    // Overwriting must be allowed because the empty file made just before already has this name,
    // and copy_file would report an error.
    std::filesystem::copy_file(mvtest::TestDataDir() + "/igc/0asljd01.igc", Host("Flights/0asljd01.igc"),
                               std::filesystem::copy_options::overwrite_existing);
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    int reserved = 0;
    // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
    // flight.
    ASSERT_EQ(flight.ReadTaskFromFile(L"\\Flights\\0asljd01.igc", reserved), 1);
  }
  const CIgcFix& Fix(int index) {
    return *flight.GetFix(index);
  }
  // Ground speed between two fixes from their positions alone.
  double SpeedBetween(int a, int b) {
    double d = 0, bearing = 0;
    VincentyInverse(d, bearing, Fix(a).longitude, Fix(a).latitude, Fix(b).longitude, Fix(b).latitude);
    // Fix times are in days, hence the 86400 to get seconds. The two fixes must differ in time.
    return d / ((Fix(b).time - Fix(a).time) * 86400.0);
  }
  // Returns the first fix whose time formats to the same stamp, or -1 if none does.
  int IndexOf(const std::wstring& stamp) {
    for (int i = 0; i < flight.GetFixCount(); ++i)
      if (FormatDateTimeStamp(Fix(i).time) == stamp) return i;
    return -1;
  }

  mvtest::FakeTaskLink task;
  CFlightInfo info;
  // Declared last because it holds pointers to the two members above: members are destroyed in
  // reverse order, so the flight goes first.
  CIgcFlight flight{&info, &task};
};

TEST_F(PostProcessRealFlight, TakeoffAndLandingAtTheObviousTransitions) {
  // Independently: the glider is still until the first fix from which it moves
  // faster than 10 m/s for a minute, and still after the last such run.
  const int n = flight.GetFixCount();
  auto moving = [&](int i) { return SpeedBetween(i, i + 1) > 10; };
  int lastGround = -1, lastAir = -1;
  // Fifteen intervals make the minute, at four seconds between fixes. The bound is i + 15 < n
  // because moving(i + 14) reads fix i + 15.
  for (int i = 0; i + 15 < n && lastGround < 0; ++i) {
    bool run = true;
    for (int k = i; k < i + 15; ++k) run = run && moving(k);
    if (run) lastGround = i;
  }
  // Searches backwards, and here a single fast interval is enough. The result is the fix at which
  // that interval ends, hence i + 1.
  for (int i = n - 2; i > 0 && lastAir < 0; --i)
    if (moving(i)) lastAir = i + 1;
  // Being at least 1 also matters below: IndexOf gives -1 for an unknown stamp, which would pass
  // the tolerance of one fix if lastGround were 0.
  ASSERT_GT(lastGround, 0);
  ASSERT_GT(lastAir, lastGround);

  CStrList stamps;
  flight.PostProcess(stamps);
  ASSERT_EQ(stamps.GetSize(), 2);
  std::printf("take-off %ls (fix %d, still until %d), landing %ls (fix %d, moving until %d)\n",
              stamps.GetAt(0).c_str(), IndexOf(stamps.GetAt(0)), lastGround, stamps.GetAt(1).c_str(),
              IndexOf(stamps.GetAt(1)), lastAir);
  EXPECT_LE(std::abs(IndexOf(stamps.GetAt(0)) - lastGround), 1);
  EXPECT_LE(std::abs(IndexOf(stamps.GetAt(1)) - lastAir), 1);
}

TEST_F(PostProcessRealFlight, CirclingFixesTurnFastAndStraightOnesDoNot) {
  CStrList stamps;
  flight.PostProcess(stamps);
  // The mean turn rate over the eight seconds around each fix, from the recorded tracks.
  double circlingRate = 0, straightRate = 0;
  int circling = 0, straight = 0;
  for (int i = 1; i + 1 < flight.GetFixCount(); ++i) {
    // std::remainder folds the difference into half a turn either way, so tracks of 350 and then
    // 10 degrees count as 20 and not 340. Over eight seconds that is 2.5 degrees per second.
    const double turn = std::fabs(std::remainder(Fix(i + 1).track - Fix(i - 1).track, geo::kTwoPi)) /
                        ((Fix(i + 1).time - Fix(i - 1).time) * 86400.0) * geo::kRadToDeg;
    if (HasBit(Fix(i).flags, kIgcFixCircling)) {
      circlingRate += turn;
      ++circling;
    } else if (HasBit(Fix(i).flags, kIgcFixStraight)) {
      straightRate += turn;
      ++straight;
    }
  }
  // Also keeps the divisions below from dividing by zero.
  ASSERT_GT(circling, 200);
  ASSERT_GT(straight, 200);
  EXPECT_EQ(circling + straight, flight.GetFixCount() - 2);  // every fix between the ends
  std::printf("circling %d fixes at %.1f deg/s, straight %d at %.1f deg/s\n", circling, circlingRate / circling,
              straight, straightRate / straight);
  EXPECT_GT(circlingRate / circling, 6.0);
  EXPECT_LT(straightRate / straight, 3.0);
}

// Another recorder's signed file is never changed: what was derived stays with the caller.
TEST_F(PostProcessRealFlight, AnotherRecordersFileIsLeftAlone) {
  const std::string before = ReadHostFile("Flights/0asljd01.igc");
  CStrList stamps;
  flight.PostProcess(stamps);
  // The stamps are real results of the post-processing, so the refusal depends on the file and not
  // on an empty list.
  EXPECT_EQ(WriteTakeoffLandingRecords(L"\\Flights\\0asljd01.igc", stamps), ETkOffLandWrite::kNotProgramFile);
  EXPECT_EQ(ReadHostFile("Flights/0asljd01.igc"), before);
}

// Each test here works on one small file, f.igc, which it writes itself.
class TakeoffLandingRecords : public mvtest::TempDeviceRoot {
 protected:
  // A file of the program with its security record.
  void MakeOwnFile(const std::string& lines) {
    CIgcDigest digest;
    std::string text;
    size_t start = 0;
    while (start < lines.size()) {
      // The text must end in CRLF: without one, find returns npos, and adding 2 wraps round to 1.
      const size_t end = lines.find("\r\n", start) + 2;
      const std::string line = lines.substr(start, end - start);
      // The rule is asked about the line without its CRLF, but the digest takes the line with it,
      // as verification expects.
      if (IsIgcDigestLine(line.substr(0, line.size() - 2))) digest.Update(line);
      text += line;
      start = end;
    }
    uint8_t final[kIgcDigestSize];
    digest.Current(final);
    for (const std::string& g : MakeIgcSecurityLines(final)) text += g + "\r\n";
    MakeHostFile("f.igc", text);
    // Proves that the file verifies before it is changed, so a later failure must come from the
    // change.
    ASSERT_TRUE(VerifyIgcSecurityRecord(text));
  }
  std::string Records() {
    const std::string text = ReadHostFile("f.igc");
    std::string out;
    // Joins the records with a bar after each, so their number and order show in one string.
    for (size_t at = text.find("LMQV::TKOFFLAND:"); at != std::string::npos; at = text.find("LMQV::TKOFFLAND:", at + 1))
      out += text.substr(at, text.find("\r\n", at) - at) + "|";
    return out;
  }
  // Refills the one shared list and returns a reference to it, so a result is valid only until the
  // next call.
  const CStrList& List(std::initializer_list<const wchar_t*> items) {
    m_list.RemoveAll();
    for (const wchar_t* s : items) m_list.Add(s);
    return m_list;
  }
  CStrList m_list;
};

// Has one fix and an old take-off record to be replaced, with another line after it. The LMQV
// lines are outside the digest, which is why one can be rewritten while the G lines stay valid.
constexpr const char* kOwn =
    "AXQW5Q1\r\nHFDTE150623\r\nB1200004630500N01403250EA0100001000\r\n"
    "LMQV::TKOFFLAND:1,20230615110000,20230615120000\r\nLMQV::ENDINFO\r\n";

TEST_F(TakeoffLandingRecords, ReplacedAheadOfTheSecurityRecordWhichStillVerifies) {
  // Stamps are taken in pairs of take-off and landing. No stamp or a lone one gives the single
  // empty record, while a third stamp after a full pair gets a record with the landing left blank.
  // In each case the old record from 11:00 to 12:00 is gone.
  struct Case {
    std::initializer_list<const wchar_t*> stamps;
    std::string records;
  } cases[] = {
      {{}, "LMQV::TKOFFLAND:1,,|"},
      {{L"20230615120000"}, "LMQV::TKOFFLAND:1,,|"},
      {{L"20230615120000", L"20230615130000"}, "LMQV::TKOFFLAND:1,20230615120000,20230615130000|"},
      {{L"20230615120000", L"20230615130000", L"20230615140000"},
       "LMQV::TKOFFLAND:1,20230615120000,20230615130000|LMQV::TKOFFLAND:1,20230615140000,|"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that no case starts from the records of the one before.
    MakeOwnFile(kOwn);
    plat::File file;
    ASSERT_EQ(file.Open(L"\\f.igc", plat::GENERIC_WRITE, 0, plat::OPEN_EXISTING), 0);
    const plat::FileTime old = 130000000000000000ull;
    file.SetTimes(&old, &old, &old);
    // Must be closed before the records are written, since it was opened with share mode 0.
    file.Close();
    EXPECT_EQ(WriteTakeoffLandingRecords(L"\\f.igc", List(c.stamps)), ETkOffLandWrite::kWritten);
    EXPECT_EQ(Records(), c.records);
    const std::string text = ReadHostFile("f.igc");
    EXPECT_TRUE(VerifyIgcSecurityRecord(text)) << text;
    EXPECT_NE(text.find("LMQV::ENDINFO\r\n"), std::string::npos);
    SFileTimes times;
    ASSERT_TRUE(SaveFileTimes(times, L"\\f.igc"));
    // The write time set above must survive the rewriting. Times count in units of 100 ns, so
    // dividing by 10000000 compares whole seconds and ignores any finer rounding by the file
    // system.
    EXPECT_EQ(times.write / 10000000, old / 10000000);
  }
}

// Even a full pair of stamps is not written when the file has no B record, although it starts like
// the program's own and has a take-off record to replace.
TEST_F(TakeoffLandingRecords, FilesWithoutFixesOrUnreadableAreLeftAlone) {
  const std::string noFixes = "AXQW5Q1\r\nHFDTE150623\r\nLMQV::TKOFFLAND:1,,\r\n";
  MakeHostFile("f.igc", noFixes);
  EXPECT_EQ(WriteTakeoffLandingRecords(L"\\f.igc", List({L"20230615120000", L"20230615130000"})),
            ETkOffLandWrite::kNoFixes);
  EXPECT_EQ(ReadHostFile("f.igc"), noFixes);
  // A missing file is reported as unreadable.
  EXPECT_EQ(WriteTakeoffLandingRecords(L"\\none.igc", List({})), ETkOffLandWrite::kUnreadable);
}

}  // namespace
