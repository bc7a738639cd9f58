// The "Reader" thread copies settings while the UI thread rewrites them; run
// under ThreadSanitizer this also shows the access is properly synchronised.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "config/settings/Settings.h"
#include "core/settings/XmlProfileArchive.h"

namespace {

constexpr int kRounds = 2000;
constexpr int kMinReads = 100;

// Runs check on a second thread until write has run kRounds times and the
// reader has checked at least kMinReads times (or found a fault).
int RaceReaderAgainstWriter(const std::function<bool()>& check, const std::function<void(int)>& write,
                            int rounds = kRounds) {
  std::atomic<bool> done{false};
  std::atomic<bool> readerEnded{false};
  std::atomic<int> reads{0};
  std::atomic<int> faults{0};
  std::thread reader([&] {
    while (!done.load()) {
      if (!check()) {
        faults.fetch_add(1);
        break;
      }
      reads.fetch_add(1);
    }
    readerEnded.store(true);
  });
  for (int i = 0; (i < rounds || reads.load() < kMinReads) && !readerEnded.load(); ++i) write(i);
  done.store(true);
  reader.join();
  return faults.load();
}

TEST(SettingsThreads, AReaderCopiesAGroupWhole) {
  CSettings settings(false);
  settings.logger.loggingInterval = 0;  // consistent with the empty names before the first write
  const int faults = RaceReaderAgainstWriter(
      [&] {
        const CLoggerSettings logger = settings.Read(&CSettings::logger);
        // The writer keeps the interval equal to the pilot name's length.
        return static_cast<size_t>(logger.loggingInterval) == logger.pilot.size() && logger.copilot == logger.pilot;
      },
      [&](int i) {
        auto lock = settings.WriteLock();
        settings.logger.pilot.assign(1 + i % 97, static_cast<wchar_t>(L'a' + i % 26));
        settings.logger.copilot = settings.logger.pilot;
        settings.logger.loggingInterval = static_cast<int32_t>(settings.logger.pilot.size());
      });
  EXPECT_EQ(faults, 0);
}

TEST(SettingsThreads, PolarFiguresAreNeverHalfRecalculated) {
  CSettings settings(false);
  const int faults = RaceReaderAgainstWriter(
      [&] {
        const CPolarFigures f = settings.polar.Figures();
        // Every set is consistent: its speed to fly belongs to its own Mc and bugs.
        const double a = 1.94 * ((f.bugs * 0.0774 + 3.9033) * f.bugs + 1000) / 1000 * 0.001296;
        return std::fabs(f.stf.speed - std::sqrt((f.C + f.mc) / f.A)) < 1e-9 && std::fabs(f.A - a) < 1e-12;
      },
      [&](int i) {
        settings.polar.mc = (i % 11) * 0.5;
        settings.polar.bugs = i % 3 * 10.0;
        settings.polar.Recalc(false);
      });
  EXPECT_EQ(faults, 0);
}

TEST(SettingsThreads, RecoveryIntervalIsReadUnderTheLock) {
  CreateGlobalSettings();
  const int faults = RaceReaderAgainstWriter(
      [] {
        auto lock = g_settings->ReadLock();
        const int32_t interval = g_settings->system.recoveryInterval;
        return interval == 60000 || interval == 30000;
      },
      [](int i) {
        auto lock = g_settings->WriteLock();
        g_settings->system.recoveryInterval = i % 2 ? 30000 : 60000;
      });
  EXPECT_EQ(faults, 0);
  DeleteGlobalSettings();
}

TEST(SettingsThreads, ProfileSaveSetsThePendingGateUnderTheLock) {
  CSettings settings(false);
  CXmlProfileArchive archive;
  settings.profileArchive = &archive;
  settings.taskOptions.gateSetPending = true;
  const int faults = RaceReaderAgainstWriter(
      [&] {
        auto lock = settings.ReadLock();
        const double gate = settings.taskOptions.gateSet;
        return gate == kSettingsNoValue || gate > 40000;  // days since 1899
      },
      [&](int) {
        uint8_t refresh = 0;
        settings.SaveProfile(refresh);
      },
      20);
  EXPECT_EQ(faults, 0);
  EXPECT_GT(settings.Read(&CSettings::taskOptions).gateSet, 40000);
}

}  // namespace
