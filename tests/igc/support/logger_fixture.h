#pragma once
// A flight logger on a fresh device root with a host that answers from plain
// settings and counts what it would have told the pilot, and synthetic
// flights: standing, rolling and flying fixes one second apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "igc/logger/IgcLogger.h"
#include "input/fix/GpsFix.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {

class FakeLoggerHost : public CIgcLoggerHost {
 public:
  FakeLoggerHost() {
    settings.hasSettings = true;
    settings.folderFlights = L"\\Flights\\";
    settings.recoverFolder = L"\\Recover\\";
    settings.reader = 1;
    settings.pilot = L"Ana Test";
  }
  SIgcLoggerSettings GetSettings() override { return settings; }
  void SetPermanentOn(bool on) override { settings.permanentOn = on; }
  bool GetRecorderSerial(uint32_t& s) override {
    s = serial;
    return serialKnown;
  }
  bool IsCountdownShown() override { return false; }
  bool GetAverageVario(double& climb) override {
    climb = averageVario;
    return hasAverageVario;
  }
  bool CollectStatistics(CFlightStats& stats, const CGpsFix& headerFix) override;
  void PostCountdown(int remaining, bool) override { countdowns.push_back(remaining); }
  void PostEventMarked() override { ++eventsMarked; }
  void PostWriteFailure(const std::wstring& why) override {
    ++writeFailures;
    reason = why;
  }
  void PostWriteRecovered() override { ++writeRecoveries; }
  void PostNoFileName() override { ++noFileName; }
  void PostCannotCreate(const std::wstring&, const std::wstring& why) override {
    ++cannotCreate;
    reason = why;
  }

  SIgcLoggerSettings settings;
  bool withStatistics = false;  // take-off 10:00:20, landing 10:05:00
  bool serialKnown = false;
  uint32_t serial = 0;
  bool hasAverageVario = false;  // the trace's average climb (m/s)
  double averageVario = 0;
  std::vector<int> countdowns;
  int eventsMarked = 0, writeFailures = 0, writeRecoveries = 0, noFileName = 0, cannotCreate = 0;
  std::wstring reason;  // of the last failure told
};

// 3 May 2024, 10:00:00 UTC plus seconds.
double FlightTime(int seconds);

// A 3D fix at a second of the flight; ground speed in m/s, moving north-east.
CGpsFix FlightFix(int second, double groundSpeed);

class LoggerTest : public TempDeviceRoot {
 protected:
  void SetUp() override;
  void TearDown() override;
  CIgcLogger& Logger() { return *m_logger; }
  void NewLogger() {
    m_logger.reset();
    m_logger = std::make_unique<CIgcLogger>(host);
  }
  void DropLogger() { m_logger.reset(); }

  // Fixes from first to last second (inclusive) at a ground speed.
  void Feed(int first, int last, double groundSpeed, int readerMode = 1);
  // Standing 20 s, take-off, flying to second `landing`, then standing 200 s.
  void FlyWholeFlight(int landing);

  std::vector<std::string> FlightFiles() const;
  std::string FlightFile() const;  // the only one
  std::vector<std::string> Lines(const std::string& bytes) const;

  FakeLoggerHost host;

 private:
  std::unique_ptr<CIgcLogger> m_logger;
};

}  // namespace mvtest
