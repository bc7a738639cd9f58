#pragma once
// The program's own flight recorder. The Reader thread hands it every
// accepted fix; it decides take-off and landing, writes the flight's IGC file
// (header, B records at the logging interval with their E, K and F records,
// the program's L notes, the statistics block and the G lines at the close)
// and keeps its state in a recovery file, so that a program that stopped
// during a flight continues the same file when it starts again.
//
// A flight file is the pilot's proof of a flight: it is created exclusively
// under a name no other file has, only ever appended to, and every line that
// reaches it is covered by the digest and its mirror.
//
// Threads: the Reader runs LogFix, LogWind and the record writers; the UI
// thread MarkEvent, QueueNote, Finish and RestoreState (before the Reader
// starts). The event lock guards the pending event and note; the file lock
// the line writer and the file. A thread that takes both takes the event lock
// first. The state is an atomic; timers and history belong to the Reader.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "igc/IgcFileName.h"
#include "igc/logger/IgcLineWriter.h"
#include "igc/logger/IgcLoggerHost.h"
#include "input/fix/GpsFix.h"

class CStateArchive;
struct SWaitingLines;
class CUnitConverter;

namespace igclog {
enum State : int { kIdle = 0, kLanded = 1, kFlying = 2 };
enum Reason : int { kVario = 1, kTas = 2, kGsp = 4, kUser = 8 };
inline constexpr int kHistorySize = 60;
inline constexpr double kNone = -16384.0;
inline constexpr const wchar_t* kStateFile = L"mqv_loger.rcv";
inline constexpr const wchar_t* kMirrorFile = L"mqv_log.rcv";
// How the last flight's file was closed.
enum Close : int { kNotClosed = 0, kComplete, kIncomplete, kNoFile, kNoFileWanted };
// A flight the logger closed: how, its file, why lines or the file are
// missing, its take-off and touchdown (days; kNone when not known).
struct SClosedFlight {
  int close = kNotClosed;
  std::wstring path, trouble;
  double takeoff = kNone, touchdown = kNone;
};
}  // namespace igclog

class CIgcLogger {
 public:
  explicit CIgcLogger(CIgcLoggerHost& host);
  ~CIgcLogger();
  CIgcLogger(const CIgcLogger&) = delete;
  CIgcLogger& operator=(const CIgcLogger&) = delete;

  // The per-fix step. readerMode 1 (the live port) writes a file; other
  // modes run the same logic without one.
  void LogFix(const CGpsFix& fix, bool save, int readerMode);
  void MarkEvent(const std::wstring& code);
  void QueueNote(const std::wstring& text);
  int GetState() const { return m_state.load(); }
  // The time of the last pilot event written (days; 0 or less when none); Reader thread.
  double GetLastPilotEventTime() const { return m_lastEventTime; }
  // Take-off and touchdown of the flight in the file (days; kNone when not
  // known, and the touchdown only while the glider stays down). Read once the
  // Reader has stopped.
  double GetTakeOffTime() const { return m_state.load() == igclog::kIdle ? igclog::kNone : m_takeoffTime; }
  double GetTouchdownTime() const;
  void Finish(bool withStatistics);
  // The last closed flight: its file and whether every line reached it.
  int GetLastClose() const { return m_lastClose; }
  std::wstring GetLastClosedPath() const { return m_lastClosedPath; }
  // Why lines or the file are missing (the host's words); empty when nothing failed.
  std::wstring GetFileTrouble() const;
  // Every flight closed since the logger was made, oldest first (by itself
  // after a landing, or by Finish). Read once the Reader has stopped.
  std::vector<igclog::SClosedFlight> GetClosedFlights() const;

  // Records other parts of the program write.
  bool WriteRecord(const std::wstring& record);
  bool WriteOwnRecord(const std::wstring& text) { return WriteRecord(L"LXQW" + text); }
  bool WriteDeviceRecord(const std::wstring& text) { return WriteRecord(L"LFLA" + text); }
  void LogWind(int method, double direction, double speed, double altitude, double weight, double bandDirection,
               double bandSpeed);

  std::wstring MakeFileName(double time);
  std::wstring GetFilePath() const;
  // Altitude calibration (UI thread, before the Reader starts): flights end
  // low and still, and, with a base name, every flight file takes that name
  // (extension ".IGC"), an older file of it moved to NAME.1, NAME.2, ...
  void SetCalibration(const std::wstring& baseName);

  bool SaveState(bool force);
  // A stop during the flight: the lines the card has not taken yet are kept
  // beside the state and written first when the next start continues the
  // flight. Their number; -1 when they could not be kept (they are lost).
  int KeepWaitingLines();
  // What the start did with the lines a stop kept: how many wait again to be
  // written, how many were refused (their record changed while the program was off).
  int GetWaitingTakenUp() const { return m_waitingTakenUp; }
  int GetWaitingRefused() const { return m_waitingRefused; }
  // False when there is no state, the file cannot be read, or the file was
  // changed since it was written (it is then left as it is).
  bool RestoreState();

  // Tests stop the program at exact moments of a write.
  CIgcLineWriter& GetLineWriter() { return m_writer; }

 private:
  // Per-fix decisions.
  bool IsTakeOff(const CGpsFix& fix);
  bool IsLanded(const CGpsFix& fix);
  bool IsRecordingGap(const CGpsFix& fix) const;
  void AddToHistory(const CGpsFix& fix);
  void WritePendingNote();
  void StepFlying(const CGpsFix& fix);
  int LoggingInterval() const;
  void PostCountdown(double elapsedMs);
  double TimerMs(const CGpsFix& fix) const;

  // The flight file.
  bool StartFlight();
  bool BeginFlightFile();
  bool CreateFlightFile();
  bool CreateCalibrationFile();
  int CreateNewFile(const std::wstring& path);
  void ReportCannotCreate(const std::wstring& reason);
  std::wstring FolderTrouble() const;
  void RetryFlightFile();
  void WriteTakeOffNote();
  bool ReplayHistory(int from);
  void CloseFlight(bool keep);
  void Reset();
  void WriteSecurityRecord();
  std::wstring StateFolder() const;

  // Records.
  void WriteHeader();
  void DecideExtensions();
  std::wstring ExtensionRecord() const;
  bool WriteFix(const CGpsFix& fix, int interval);
  // The B record and the records that go with it, into the flight file.
  void WriteBRecord(const CGpsFix& fix, const std::wstring& hhmmss, bool valid);
  bool CheckClock(const CGpsFix& fix);
  // The record's altitudes from the fix, 0 for one it lacks.
  void TakeAltitudes(const CGpsFix& fix);
  void WriteSourceNote(const CGpsFix& fix);
  void WriteEventRecord(const CGpsFix& fix, const std::wstring& hhmmss);
  std::wstring FormatExtensions(const CGpsFix& fix);
  void WriteWindRecord(const CGpsFix& fix, const std::wstring& hhmmss);
  void WriteSatelliteRecord(const CGpsFix& fix, const std::wstring& hhmmss);
  void WriteStatistics();

  // Recovery.
  void WriteState(CStateArchive& archive);
  bool ReadState(CStateArchive& archive);
  bool ResumeFile(const std::wstring& path);
  bool TakeUpWaitingLines(std::string_view file, const CIgcDigest* atStart, const SWaitingLines& waiting);
  void DeleteWaitingLines();
  CStateArchive* Archive();

  CIgcLoggerHost& m_host;
  SIgcLoggerSettings m_settings;
  std::unique_ptr<CUnitConverter> m_units;
  std::atomic<int> m_state{igclog::kIdle};
  std::atomic<int> m_readerMode{0};

  double m_lastLongitude = 0, m_lastLatitude = 0;
  // Held B-record values.
  int m_pressureAltitude = 0, m_gnssAltitude = 0;
  int m_fxa = 999, m_tas = 0, m_gsp = 0, m_hdt = 0, m_trt = 0,
      m_vat = 0;
  int m_windDirection = 0, m_windSpeed = 0, m_kDirectionStep = 0, m_kSpeedStep = 0;
  double m_lastKTime = 0, m_lastFTime = 0, m_lastHistoryTime = 0;
  double m_takeoffTime = igclog::kNone, m_finishTime = igclog::kNone;
  int32_t m_lastSatellites[12];
  double m_timerStart = 0;  // fix time (days) the timer started; 0 = not running
  std::atomic<uint32_t> m_eventTick{0};
  int m_reasons = 0;
  bool m_onSecondary = false;
  bool m_userFinish = false;

  std::recursive_mutex m_eventLock;
  std::recursive_mutex m_fileLock;
  std::wstring m_pendingEvent;
  std::wstring m_pendingNote;
  CIgcLineWriter m_writer;
  std::unique_ptr<CStateArchive> m_archive;

  int m_historyCount = 0;
  CGpsFix m_history[igclog::kHistorySize];
  CGpsFix m_headerFix;
  bool m_writeStatistics = false;
  int m_extensions = 0;
  double m_lastBTime = 0;
  // Written by the Reader's logging, read by the map view's start status.
  std::atomic<double> m_lastEventTime{igclog::kNone};
  bool m_clockJumpReported = false;
  std::wstring m_lastBText;
  std::wstring m_path;
  CIgcFileNamer m_namer;
  bool m_calibration = false;
  std::wstring m_calibrationName;
  uint32_t m_heartbeatTick = 0;
  int m_lastWindBandDirection = -1, m_lastWindBandSpeed = -1;
  bool m_noFileReported = false;  // told once until a file is begun
  bool m_fileMissing = false;     // flying, and the flight's file could not be made yet
  std::wstring m_createTrouble;   // why the last flight file could not be made
  int m_lastClose = igclog::kNotClosed;
  std::wstring m_lastClosedPath;
  std::vector<igclog::SClosedFlight> m_closed;  // under the file lock
  int m_waitingTakenUp = 0, m_waitingRefused = 0;
};
