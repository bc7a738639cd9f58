// The whole way of a receiver's bytes: the feeder plays a real flight log into
// a pseudo-terminal, the Reader opens the other end by its port text and
// hands on fixes that must match the log.
#include "input/reader/ReaderThread.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include "input/InputSettings.h"
#include "input/feeder/NmeaFeeder.h"
#include "input/feeder/TrafficLog.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderServices.h"
#include "input/reader/ReceiverWatch.h"
#include "input/source/NmeaSource.h"
#include "platform/os/thread/sync.h"
#include "tests/input/support/nmea_expected.h"
#include "tests/input/support/pty_pair.h"
#include "tests/input/support/tick_control.h"
#include "tests/support/temp_device_root.h"

using mvtest::WaitFor;

namespace {
using mvtest::AdvanceTicks;

struct Recorder : CReaderServices {
  std::mutex lock;
  std::vector<CGpsFix> accepted;
  std::vector<int> processedQualities;
  int noData = 0;
  std::wstring noDataReason;
  bool ProcessFix(CGpsFix& fix, int32_t mode, CGpsFix& previous) override {
    std::lock_guard<std::mutex> guard(lock);
    processedQualities.push_back(fix.quality);
    return CReaderServices::ProcessFix(fix, mode, previous);
  }
  void OnAcceptedFix(const CGpsFix& fix) override {
    std::lock_guard<std::mutex> guard(lock);
    accepted.push_back(fix);
  }
  void OnNoData(int32_t mode, const std::wstring& reason) override {
    std::lock_guard<std::mutex> guard(lock);
    ++noData;
    noDataReason = reason;
  }
  size_t GoodFixes() {
    std::lock_guard<std::mutex> guard(lock);
    size_t good = 0;
    for (const CGpsFix& fix : accepted) good += fix.quality >= fix::kOk;
    return good;
  }
};

struct Listener : CFixListener {
  std::mutex lock;
  std::vector<CGpsFix> fixes;
  int values = 0;
  void OnFix(const CGpsFix& fix) override {
    std::lock_guard<std::mutex> guard(lock);
    fixes.push_back(fix);
  }
  void OnValue(double) override {
    std::lock_guard<std::mutex> guard(lock);
    ++values;
  }
};

class Reader : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mVentora.exe");
    lines = CNmeaFeeder::ReadLog(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
    expected = mvtest::ExpectedFixes(lines);
    for (const auto& e : expected) byTime[std::llround(e.time * 86400)] = e;
    link = m_root + "/gps";
    ASSERT_TRUE(feeder.Open(link));
    SInputSettings settings;
    settings.comParams = std::wstring(link.begin(), link.end()) + L":4800,N,8,1";
    settings.lastInBlock = nmea::kPgrmz;  // this receiver's last sentence
    settings.checkGpsDateRollover = false;  // a flight of 2010
    settings.lastFixResetMs = 1500;
    SetInputSettings(settings);
    SetReaderServices(&recorder);
  }
  void TearDown() override {
    feeder.Stop();
    if (reader) reader->Stop();
    reader.reset();
    SetReaderServices(nullptr);
    SetInputSettings(SInputSettings{});
    TempDeviceRoot::TearDown();
  }
  void StartReader() {
    reader = std::make_unique<CReaderThread>(reader::kPort);
    reader->AddListener(&listener);
    reader->Start();
  }
  // The alarms and the fixes taken, for a failure's message.
  std::string Alarms() {
    std::lock_guard<std::mutex> guard(recorder.lock);
    std::string text = std::to_string(recorder.noData) + " alarm(s), " + std::to_string(recorder.accepted.size()) + " fixes";
    if (!recorder.accepted.empty()) text += ", the last of quality " + std::to_string(recorder.accepted.back().quality);
    return text;
  }
  std::function<uint64_t()> Passes() {
    return [this] { return reader->GetPassCount(); };
  }
  // Lines the Reader's source has taken, good or damaged.
  uint64_t LinesTaken() {
    const SLineCounts counts = reader->GetLineCounts();
    return counts.sentences + counts.dropped;
  }
  // The feeder goes on only while the Reader is at most `lag` seconds behind.
  SFeederOptions Gated(uint64_t lag) {
    SFeederOptions options;
    options.speed = 0;
    options.beforeSecond = [this, lag](uint64_t seconds) {
      const uint64_t linesSent = feeder.GetStats().linesSent + feeder.GetStats().linesDropped;
      WaitFor([&] { return LinesTaken() + lag * 3 + feeder.GetStats().linesDropped >= linesSent; });
    };
    return options;
  }
  std::vector<std::string> Seconds(size_t first, size_t count) const {
    return {lines.begin() + first * 3, lines.begin() + (first + count) * 3};
  }
  void ExpectMatchesTheLog(const CGpsFix& fix, bool altitude = true) {
    const auto found = byTime.find(std::llround(fix.time * 86400));
    ASSERT_NE(found, byTime.end()) << "a fix time that is not in the log";
    ASSERT_NEAR(fix.latitude, found->second.latitude, 1e-12);
    ASSERT_NEAR(fix.longitude, found->second.longitude, 1e-12);
    if (altitude) {
      ASSERT_DOUBLE_EQ(fix.gpsAltitude, found->second.altitude);
    }
  }

  std::vector<std::string> lines;
  std::vector<mvtest::Expected> expected;
  std::map<long long, mvtest::Expected> byTime;
  std::string link;
  CNmeaFeeder feeder;
  Recorder recorder;
  Listener listener;
  // Listeners live longer than the Reader: it calls them until TearDown stops it.
  CReceiverWatch watch;
  std::unique_ptr<CReaderThread> reader;
};
}  // namespace

TEST_F(Reader, DeliversEveryFixOfARealFlightThroughAPseudoTerminal) {
  StartReader();
  const size_t count = 1200;
  feeder.Start(Seconds(0, count), Gated(8));
  ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() >= count; },
                      [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 100))
      << recorder.GoodFixes() << " fixes";
  std::lock_guard<std::mutex> guard(recorder.lock);
  ASSERT_EQ(recorder.accepted.size(), count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE("fix " + std::to_string(i));
    EXPECT_NEAR(recorder.accepted[i].time, expected[i].time, 0.001 / 86400);
    ExpectMatchesTheLog(recorder.accepted[i]);
  }
  EXPECT_EQ(recorder.noData, 0);
  std::lock_guard<std::mutex> listened(listener.lock);
  ASSERT_FALSE(listener.fixes.empty());
  for (const CGpsFix& fix : listener.fixes) ExpectMatchesTheLog(fix);
}

// A 10 Hz receiver behind a traffic device with 50 targets, played as fast as
// the line takes it so input always waits: every fix, with its own cycle's
// altitude, reaches the listeners.
TEST_F(Reader, EveryFixReachesTheListenersBehindATrafficStream) {
  SInputSettings settings = GetInputSettings();
  settings.lastInBlock = 0;  // "Auto"
  SetInputSettings(settings);
  STrafficLogShape shape;
  shape.seconds = 30;
  const size_t cycles = static_cast<size_t>(shape.seconds * shape.rateHz);
  StartReader();
  SFeederOptions options;
  options.speed = 0;
  feeder.Start(MakeTrafficLog(shape), options);
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> guard(listener.lock);
    return listener.fixes.size() >= cycles;
  }, [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 100));
  feeder.Wait();
  std::lock_guard<std::mutex> guard(listener.lock);
  ASSERT_EQ(listener.fixes.size(), cycles);
  for (size_t n = 0; n < cycles; ++n) {
    SCOPED_TRACE("fix " + std::to_string(n));
    const int cycle = static_cast<int>(n);
    ASSERT_NEAR(std::fmod(listener.fixes[n].time, 1.0) * 86400, 12 * 3600 + cycle * 0.1, 1e-3);
    ASSERT_NEAR(listener.fixes[n].gpsAltitude, TrafficLogGpsAltitude(cycle), 0.051);
  }
  EXPECT_EQ(reader->GetLineCounts().dropped, 0u);
}

TEST_F(Reader, DamagedLinesAreDroppedAndCounted) {
  StartReader();
  SFeederOptions options = Gated(8);
  options.corruptRate = 0.03;
  options.cutRate = 0.02;
  options.dropRate = 0.01;
  options.seed = 41;
  feeder.Start(Seconds(0, 600), options);
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return LinesTaken() == feeder.GetStats().linesSent; }));
  const SFeederStats stats = feeder.GetStats();
  ASSERT_GT(stats.linesCorrupted + stats.linesCut, 20u);
  EXPECT_EQ(reader->GetLineCounts().dropped, stats.linesCorrupted + stats.linesCut);
  std::lock_guard<std::mutex> guard(recorder.lock);
  EXPECT_GT(recorder.accepted.size(), 500u);
  // A lost GGA leaves the altitude of the one before: positions and times only.
  for (const CGpsFix& fix : recorder.accepted)
    if (fix.quality >= fix::kOk) ExpectMatchesTheLog(fix, false);
}

// Only the test's steps of the counter are silence: the receiver's fixes
// coming slowly on a loaded machine are no quiet that reopens the port or
// raises a second alarm.
TEST_F(Reader, AnUnpluggedReceiverRaisesOneAlarmAndIsFoundAgain) {
  mvtest::FrozenTicks frozen;
  StartReader();
  feeder.Start(Seconds(0, 20), Gated(0));
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() == 20; }));

  feeder.Unplug();
  // Six seconds without a fix raise the alarm, then a fix a second is made.
  ASSERT_TRUE(mvtest::AdvanceTicksUntil([&] {
    std::lock_guard<std::mutex> guard(recorder.lock);
    return recorder.noData == 1 && !recorder.accepted.empty() && recorder.accepted.back().quality == fix::kLastFix;
  }, Passes(), 250, 60000)) << Alarms();
  EXPECT_TRUE(reader->IsNoData());

  ASSERT_TRUE(feeder.Replug());
  feeder.Start(Seconds(20, 20), Gated(0));
  // The port is opened again after a while without fixes: the counter moves
  // until the first fix of the line plugged in again, then stands.
  ASSERT_TRUE(mvtest::AdvanceTicksUntil([&] { return recorder.GoodFixes() > 20; }, Passes(), 250, 60000));
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() >= 38; }));
  EXPECT_FALSE(reader->IsNoData());
  std::lock_guard<std::mutex> guard(recorder.lock);
  EXPECT_EQ(recorder.noData, 1);
  for (const CGpsFix& fix : recorder.accepted) {
    if (fix.quality >= fix::kOk) ExpectMatchesTheLog(fix);
    if (fix.quality == fix::kLastFix) {
      EXPECT_EQ(fix.latitude, -16384.0) << "the simulator's unset position";
    }
  }
}

// A receiver that sends a fix every 10 s (the tick counter moves the quiet,
// and the Reader passes in it before the next fix is sent): once its pace is
// known its quiet is no missing receiver, so no alarm flaps, no synthetic fix
// comes between its fixes and the port is not reopened under a cycle; every
// fix arrives.
TEST_F(Reader, AReceiverSendingAFixEveryTenSecondsIsNeverTakenForMissing) {
  SInputSettings settings = GetInputSettings();
  settings.lastFixResetMs = 10000;
  SetInputSettings(settings);
  StartReader();
  constexpr size_t kFixes = 9;
  size_t syntheticBefore = 0;
  for (size_t n = 0; n < kFixes; ++n) {
    if (n > 0) {
      AdvanceTicks(10000);
      const uint64_t passes = reader->GetPassCount();
      ASSERT_TRUE(WaitFor([&] { return reader->GetPassCount() >= passes + 2; }));
    }
    if (n == 2) {
      std::lock_guard<std::mutex> guard(recorder.lock);
      syntheticBefore = recorder.accepted.size() - 2;
    }
    feeder.Start(Seconds(n * 10, 1), Gated(0));
    feeder.Wait();
    ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() == n + 1; })) << "fix " << n;
  }
  std::lock_guard<std::mutex> guard(recorder.lock);
  // Only the first quiet, before the receiver's pace was known.
  EXPECT_EQ(recorder.noData, 1);
  EXPECT_EQ(recorder.accepted.size(), kFixes + syntheticBefore);
  for (const CGpsFix& fix : recorder.accepted)
    if (fix.quality >= fix::kOk) ExpectMatchesTheLog(fix);
}

// A sample the program holds (its feed waits for a picture) is no receiver
// gone quiet: no alarm and no synthetic fix; once released the watch runs again.
TEST_F(Reader, AQuietWhileTheProgramHoldsItsSourceRaisesNoAlarm) {
  StartReader();
  feeder.Start(Seconds(0, 20), Gated(0));
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() == 20; }));

  reader->HoldNoDataWatch(true);
  AdvanceTicks(7000);
  // A pass of the Reader within the hold: a line that makes no fix.
  const uint64_t taken = LinesTaken();
  feeder.Start({"$PGRMZ,325,f,3*1F\r\n"}, Gated(0));
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return LinesTaken() > taken; }));
  reader->HoldNoDataWatch(false);
  feeder.Start(Seconds(20, 20), Gated(0));
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() == 40; }));
  {
    std::lock_guard<std::mutex> guard(recorder.lock);
    EXPECT_EQ(recorder.noData, 0);
    for (const CGpsFix& fix : recorder.accepted) EXPECT_NE(fix.quality, fix::kLastFix);
  }

  AdvanceTicks(7000);
  EXPECT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> guard(recorder.lock);
    return recorder.noData == 1;
  }));
}

// A port lent to a transfer: the borrower alone reads the line (the Reader's
// "Serial" thread would take its answers), the quiet raises no alarm and
// makes no fix, and the port given back reads the receiver again.
TEST_F(Reader, ALentPortIsTheBorrowersAloneAndComesBackWithoutAnAlarm) {
  StartReader();
  feeder.Start(Seconds(0, 10), Gated(0));
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() == 10; }));

  ASSERT_TRUE(reader->LendPort());
  EXPECT_FALSE(reader->LendPort()) << "lent once";
  EXPECT_TRUE(reader->IsPortLent());
  AdvanceTicks(12000);  // past the no-data alarm and the port's reset
  const uint64_t taken = LinesTaken();
  const int borrower = ::open(link.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(borrower, 0);
  std::string sent, got;
  for (const std::string& line : Seconds(10, 5)) sent += line;
  SFeederOptions unpaced;
  unpaced.speed = 0;
  feeder.Start(Seconds(10, 5), unpaced);
  feeder.Wait();
  EXPECT_TRUE(WaitFor([&] {
    char buffer[512];
    for (ssize_t n; (n = ::read(borrower, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    return got.size() >= sent.size();
  }));
  ::close(borrower);
  EXPECT_EQ(got, sent);
  const uint64_t passes = reader->GetPassCount();
  ASSERT_TRUE(WaitFor([&] { return reader->GetPassCount() > passes + 1; }));
  EXPECT_EQ(LinesTaken(), taken);
  EXPECT_FALSE(reader->IsNoData());

  reader->TakePortBack();
  EXPECT_FALSE(reader->IsPortLent());
  // Unpaced: the gate would count the lines the borrower took.
  feeder.Start(Seconds(15, 10), unpaced);
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return recorder.GoodFixes() == 20; }));
  std::lock_guard<std::mutex> guard(recorder.lock);
  EXPECT_EQ(recorder.noData, 0);
  for (const CGpsFix& fix : recorder.accepted) EXPECT_NE(fix.quality, fix::kLastFix);
}

// Passes that found nothing prove nothing while bytes wait in the line's driver
// (here the port is lent; on a busy machine the "Serial" thread may be kept
// from the processor): only the bytes worked off tell that a played line is
// in, and once they cover what the line took, its last fix has been handed on.
TEST_F(Reader, TheBytesWorkedOffCoverTheLineOnlyOnceItsLastFixIsHandedOn) {
  StartReader();
  feeder.Start(Seconds(0, 10), Gated(0));
  feeder.Wait();
  ASSERT_TRUE(WaitFor([&] { return reader->GetWorkedOffBytes() == feeder.GetStats().bytesSent; }));
  {
    std::lock_guard<std::mutex> guard(listener.lock);
    ASSERT_EQ(listener.fixes.size(), 10u);
  }

  ASSERT_TRUE(reader->LendPort());
  SFeederOptions unpaced;
  unpaced.speed = 0;
  feeder.Start(Seconds(10, 5), unpaced);
  feeder.Wait();
  const uint64_t passes = reader->GetPassCount();
  ASSERT_TRUE(WaitFor([&] { return reader->GetPassCount() > passes + 3; }));
  EXPECT_LT(reader->GetWorkedOffBytes(), feeder.GetStats().bytesSent) << "bytes wait in the line";

  AdvanceTicks(1000);  // past the closed port's reopen gap
  reader->TakePortBack();
  ASSERT_TRUE(WaitFor([&] { return reader->GetWorkedOffBytes() >= feeder.GetStats().bytesSent; }));
  EXPECT_EQ(reader->GetWorkedOffBytes(), feeder.GetStats().bytesSent);
  std::lock_guard<std::mutex> guard(listener.lock);
  ASSERT_EQ(listener.fixes.size(), 15u);
  ExpectMatchesTheLog(listener.fixes.back());
  EXPECT_EQ(std::llround(listener.fixes.back().time * 86400), std::llround(expected[14].time * 86400));
}

// Without any receiver the pilot learns why within seconds, and the synthetic
// fixes that follow are not taken for a receiver's.
TEST_F(Reader, APortThatCannotBeOpenedIsNamedWithItsReasonAndSyntheticFixesAreNotCounted) {
  SInputSettings settings = GetInputSettings();
  const std::string missing = m_root + "/no-receiver";
  settings.comParams = std::wstring(missing.begin(), missing.end()) + L":4800,N,8,1";
  SetInputSettings(settings);
  StartReader();
  reader->AddListener(&watch);
  AdvanceTicks(7000);
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> guard(listener.lock);
    return !listener.fixes.empty();
  }));
  {
    std::lock_guard<std::mutex> guard(recorder.lock);
    EXPECT_EQ(recorder.noData, 1);
    EXPECT_EQ(recorder.noDataReason,
              L"cannot open " + std::wstring(missing.begin(), missing.end()) + L": No such file or directory");
  }
  std::lock_guard<std::mutex> guard(listener.lock);
  EXPECT_EQ(listener.fixes.back().quality, fix::kLastFix);
  EXPECT_EQ(watch.GetFixCount(), 0u);
  EXPECT_GE(watch.GetSilentMs(), 7000u) << "a synthetic fix is no sign of life";
}

// An IGC replay with no replay library registered has no source at all:
// once the no-data time has passed the synthetic fixes still come, and the
// Reader does not reach for the missing source.
TEST_F(Reader, WithoutAnySourceTheSyntheticFixesStillCome) {
  reader = std::make_unique<CReaderThread>(reader::kIgcReplay);
  reader->AddListener(&listener);
  reader->Start();
  AdvanceTicks(7000);
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> guard(listener.lock);
    return !listener.fixes.empty();
  }));
  std::lock_guard<std::mutex> guard(listener.lock);
  EXPECT_EQ(listener.fixes.back().quality, fix::kLastFix);
}

TEST(ReceiverWatch, CountsOnlyWhatTheReceiverSent) {
  CReceiverWatch watch;
  CGpsFix fix;
  for (int quality : {fix::kLastFix, fix::kNoFix}) {
    fix.quality = quality;
    watch.OnFix(fix);
  }
  EXPECT_EQ(watch.GetFixCount(), 0u);
  AdvanceTicks(3000);
  EXPECT_GE(watch.GetSilentMs(), 3000u);
  for (int quality : {fix::kBad, fix::kOk}) {
    fix.quality = quality;
    watch.OnFix(fix);
  }
  EXPECT_EQ(watch.GetFixCount(), 2u);
  EXPECT_LT(watch.GetSilentMs(), 3000u);
}

// A paced play into a line nobody reads for a while: a receiver's bytes are
// lost as on a serial line; a recording played for the pilot waits, so no
// fix is missing however slowly the program reads (a gap of minutes would
// end the flight and take off again).
TEST(NmeaFeeder, APacedPlayLosesLinesOnlyWhenItMustNotWaitForTheReader) {
  const std::vector<std::string> lines =
      CNmeaFeeder::ReadLog(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
  ASSERT_GT(lines.size(), 10000u);
  for (const bool waits : {true, false}) {
    SCOPED_TRACE(waits ? "waiting for the reader" : "as a receiver");
    CNmeaFeeder feeder;
    ASSERT_TRUE(feeder.Open());
    const int line = ::open(feeder.GetDevicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(line, 0);
    SFeederOptions options;
    options.speed = 1e9;
    options.waitForReader = waits;
    feeder.Start(lines, options);
    // Nothing is read until the feeder is through or stands waiting for room.
    ASSERT_TRUE(WaitFor([&] { return feeder.IsFinished() || feeder.GetStats().waits > 0; }));
    std::string received;
    char block[4096];
    for (bool finished = false;;) {
      const ssize_t n = ::read(line, block, sizeof block);
      if (n > 0) {
        received.append(block, static_cast<size_t>(n));
        continue;
      }
      if (finished) break;
      finished = feeder.IsFinished();  // one more read takes what came before the end
      pollfd p{line, POLLIN, 0};
      ::poll(&p, 1, 50);
    }
    ::close(line);
    feeder.Stop();
    size_t count = 0;
    for (size_t at = 0; (at = received.find("\r\n", at)) != std::string::npos; at += 2) ++count;
    const SFeederStats stats = feeder.GetStats();
    EXPECT_EQ(count + stats.linesLost, lines.size());
    if (waits) {
      EXPECT_EQ(stats.linesLost, 0u);
      EXPECT_EQ(received.substr(0, lines[0].size()), lines[0]);
      EXPECT_EQ(received.substr(received.size() - lines.back().size()), lines.back());
    } else {
      EXPECT_GT(stats.linesLost, 0u);
    }
  }
}
