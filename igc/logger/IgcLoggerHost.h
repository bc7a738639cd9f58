#pragma once
// What the flight logger asks of the rest of the program: its settings, the
// trace's average climb, the flight statistics, the pilot's notifications and
// the recorder serial. The base answers from the settings object, the flight
// trace and statistics and the notification queue, and "not known" for what
// is not built yet (the active task, the distance optimiser, the recorder
// serial).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFlightStats;
class CGpsFix;
class CTrafficLogRecords;

struct SIgcLoggerSettings {
  bool hasSettings = false;
  int32_t loggingInterval = 1;  // s
  bool autoStop = true;
  int32_t logStopMsgTime = 30;  // s
  int32_t logStopTime = 150;    // s
  bool logStopSound = false;
  bool permanentOn = false;
  double tasStartLimit = 15.0, tasFinishLimit = 10.0;  // m/s
  double gspStartLimit = 8.0, gspFinishLimit = 4.0;
  double varioStartLimit = 1.0, varioFinishLimit = 0.3;
  bool logWind = true;
  bool logRadar = true;
  std::wstring folderFlights;  // the file name is appended as it stands
  std::wstring recoverFolder;  // ends with '\'
  int32_t reader = 0;          // the configured input source kind
  std::wstring pilot, copilot, gliderType, gliderId, competitionId, competitionClass;
  double utcOffset = -100.0;  // h; -100 and below: not set
};

class CIgcLoggerHost {
 public:
  CIgcLoggerHost();
  virtual ~CIgcLoggerHost();
  virtual SIgcLoggerSettings GetSettings();
  // A flights folder in place of the settings' (a sample flight's own).
  void SetFlightsFolder(const std::wstring& folder) { m_flightsFolder = folder; }
  // Loger/PermanentOn as carried in the state file.
  virtual void SetPermanentOn(bool on);
  // The trace's average climb (m/s); false while it has none.
  virtual bool GetAverageVario(double& climb);
  // The flight statistics of the flight being closed; false unless take-off
  // and landing are both known. The header fix gives the triangle's closing distance.
  virtual bool CollectStatistics(CFlightStats& stats, const CGpsFix& headerFix);
  // The same from the UI thread while the optimiser steps on its own: its
  // results as they stand, no step.
  bool CollectStatisticsSoFar(CFlightStats& stats, const CGpsFix& headerFix);
  // The declared task as IGC lines (C records and task records) dated with
  // the header fix time when the task carries no dates; empty without an active task.
  virtual std::wstring FormatDeclaration(double headerTime);
  virtual bool GetRecorderSerial(uint32_t& serial) { return false; }
  // The instrument the device manager talks to: "EXTDEVICE:" + its model +
  // "," + its serial number as reported; false without one.
  virtual bool GetInstrumentNote(std::wstring& note);
  // The traffic device's identity and settings notes ("KESTRA:..."); none
  // while it is not connected.
  virtual std::vector<std::wstring> GetTrafficDeviceNotes();
  // The traffic targets updated since the last call, as "LMQV::R:" lines
  // joined by CR LF; empty when none (Reader thread).
  virtual std::wstring TakeTrafficRecords();
  // The instruments' vertical acceleration (g); false while there is none.
  virtual bool GetAccelerationZ(double& g);
  // Whether the first queued notification is the landing countdown.
  virtual bool IsCountdownShown();
  virtual void PostCountdown(int remainingSeconds, bool withSound);
  virtual void PostEventMarked();
  // A line the flight file did not take (the notice lasts until the waiting
  // lines are written: PostWriteRecovered); no free name for a flight file;
  // a folder that takes no flight file, with the host's reason.
  virtual void PostWriteFailure(const std::wstring& reason);
  virtual void PostWriteRecovered();
  virtual void PostNoFileName();
  virtual void PostCannotCreate(const std::wstring& folder, const std::wstring& reason);

 private:
  bool Collect(CFlightStats& stats, const CGpsFix& headerFix, bool stepOptimizer);
  std::wstring m_flightsFolder;  // set before the Reader starts
  std::unique_ptr<CTrafficLogRecords> m_traffic;  // the Reader's
};
