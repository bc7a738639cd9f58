#pragma once
// The flight logger of start-up: made before the worker threads, it takes up
// a flight file the last run left open during a flight (else closes it), and
// is handed every accepted fix after the flight computer through the Reader
// services it comes with. The run's end closes the flight.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CFlightInfo;
class CFlightStats;
class CIgcLogger;
class CIgcLoggerHost;
class CLoggingReaderServices;
class CLoggerRecordSink;
namespace igclog {
struct SClosedFlight;
}

class CFlightLogger {
 public:
  CFlightLogger();
  ~CFlightLogger();
  // The logger's recovery state: true when it shows a flight left open.
  bool LoadState();
  // An unfinished flight is finished unless the pilot takes it up. True when
  // the flight goes on in the same file.
  bool Restore(bool recovering);
  // With its statistics and G record; the run's summary (of the flight that
  // closed itself after landing when none is open). False (and said) when a
  // flight file of the run is incomplete or could not be made.
  bool Finish();
  // A flight is being logged (the exit dialog offers to finish it).
  bool IsLogging() const;
  // The flight goes on at the next start: the logger's state saved now, the
  // file left open, the lines the card refused kept beside the state. False
  // (and said) when those lines could not be kept.
  bool KeepForRecovery();
  // The flights folder of a sample flight, kept apart from the pilot's own.
  void UseFlightsFolder(const std::wstring& folder);
  // The folder the next flight file goes to.
  std::wstring FlightsFolder() const;
  // Altitude calibration: its flights end low and still, and go to one file
  // named when the program starts (an earlier one of that name moved aside).
  void UseCalibration();
  // The flight flown so far, as its file's statistics will read (after a
  // landing); false before one.
  bool CollectStatistics(CFlightInfo& info, CFlightStats& stats);
  // The pilot's event button: a "PEV" mark in the flight file.
  void MarkPilotEvent();
  // A note for the flight file with the next fix.
  void QueueNote(const std::wstring& note);
  CLoggingReaderServices& Services() { return *m_services; }
  // The traffic device's records for the flight file.
  CLoggerRecordSink& TrafficRecords() { return *m_traffic; }
  // Named wind measurements into the flight file (the wind profile's sink).
  static void LogWind(int32_t method, double direction, double speed, double altitude, double weight,
                      double currentDirection, double currentSpeed);

 private:
  std::unique_ptr<CIgcLoggerHost> m_host;
  std::unique_ptr<CIgcLogger> m_logger;
  std::unique_ptr<CLoggingReaderServices> m_services;
  std::unique_ptr<CLoggerRecordSink> m_traffic;
  bool SayClose(const igclog::SClosedFlight& flight);
  bool m_stateLoaded = false;
  size_t m_closedBefore = 0;  // flights closed before the run (the last run's, finished at start)
  bool m_closeFailed = false;
};
