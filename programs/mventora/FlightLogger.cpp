/*
 * Wraps the IGC logger for one run of the program, from taking up an old flight to closing the
 * last. Restore comes at the start and either continues or finishes a flight left open; at the end
 * Finish closes and reports the run's flights, or KeepForRecovery leaves the flight for the next
 * start. Troubles met in Restore are remembered in m_closeFailed, so they still count in the
 * result of Finish. Wind measurements arrive through a static method and reach the logger by a
 * global pointer.
 */
#include "programs/mventora/FlightLogger.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>
#include <string_view>

#include "core/io/PathText.h"
#include "core/text/DayNumber.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "igc/logger/IgcLogger.h"
#include "input/fix/GpsFix.h"
#include "igc/logger/IgcLoggerHost.h"
#include "igc/logger/LoggingReaderServices.h"
#include "input/instrument/TrafficSink.h"
#include "programs/mventora/FlightLines.h"
#include "programs/mventora/Console.h"

namespace {
// The one logger the wind profile's sink writes to; set while a CFlightLogger lives.
std::atomic<CIgcLogger*> g_logger{nullptr};

// Hands traffic records on to the logger. It holds a reference only, so the logger must outlive
// it.
class CTrafficRecords : public CLoggerRecordSink {
 public:
  explicit CTrafficRecords(CIgcLogger& logger) : m_logger(logger) {}
  void AddTrafficRecord(std::string_view text) override {
    // Widens char by char without decoding; ASCII text comes through unchanged.
    m_logger.WriteDeviceRecord(std::wstring(text.begin(), text.end()));
  }

 private:
  CIgcLogger& m_logger;
};
}  // namespace

// The members build on each other: the logger needs the host, the services and the traffic sink
// need the logger. Their order of declaration in the class decides this, so keep it.
CFlightLogger::CFlightLogger()
    : m_host(std::make_unique<CIgcLoggerHost>()),
      m_logger(std::make_unique<CIgcLogger>(*m_host)),
      m_services(std::make_unique<CLoggingReaderServices>(*m_logger)),
      m_traffic(std::make_unique<CTrafficRecords>(*m_logger)) {
  g_logger = m_logger.get();
}

// The body runs before the members are destroyed, so a LogWind call that comes later finds null
// and drops its measurement.
CFlightLogger::~CFlightLogger() { g_logger = nullptr; }

void CFlightLogger::LogWind(int32_t method, double direction, double speed, double altitude, double weight,
                            double currentDirection, double currentSpeed) {
  // Loaded once into a local, so the test and the call use the same pointer.
  if (CIgcLogger* logger = g_logger.load())
    logger->LogWind(method, direction, speed, altitude, weight, currentDirection, currentSpeed);
}

bool CFlightLogger::LoadState() {
  // The state is read once only, so LoadState may be called ahead of Restore, which calls it
  // again.
  if (!m_stateLoaded) m_logger->RestoreState();
  m_stateLoaded = true;
  return !m_logger->GetFilePath().empty();
}

bool CFlightLogger::Restore(bool recovering) {
  LoadState();
  const std::wstring open = m_logger->GetFilePath();
  if (open.empty()) {
    Say(L"flight logger ready (no declared task yet)");
    return false;
  }
  if (!recovering) {
    m_logger->Finish(false);
    const std::vector<igclog::SClosedFlight> closed = m_logger->GetClosedFlights();
    // Finish skips this many flights, so the old flight is not told again as one of this run.
    m_closedBefore = closed.size();
    if (!closed.empty() && closed.back().close != igclog::kComplete && closed.back().close != igclog::kNoFileWanted)
      m_closeFailed = !SayClose(closed.back());
    else
      Say(L"flight logger: the unfinished flight " + open + L" was finished");
    return false;
  }
  Say(L"flight logger continues the flight " + open);
  if (const int waiting = m_logger->GetWaitingTakenUp())
    Say(L"flight logger: the " + std::to_wstring(waiting) + L" lines kept at the last stop go into the flight file first");
  // Refused lines do not stop the flight from going on, but they make the run's result false.
  if (m_logger->GetWaitingRefused()) {
    SayError(L"flight logger: the lines kept at the last stop were changed since, or damaged: they are not written");
    m_closeFailed = true;
  }
  return true;
}

// False (and said) when the flight's file is incomplete or could not be made.
bool CFlightLogger::SayClose(const igclog::SClosedFlight& flight) {
  switch (flight.close) {
    case igclog::kComplete: Say(L"flight logged in " + flight.path); return true;
    case igclog::kIncomplete:
      SayError(L"the flight file " + flight.path + L" is incomplete: lines could not be written (" + flight.trouble +
               L")");
      return false;
    case igclog::kNoFile: SayError(L"no flight file was written: " + flight.trouble); return false;
    // Other outcomes, such as a flight for which no file was wanted, are silent and count as good.
    default: return true;
  }
}

// The flight of the run: the one in the air now, else the last that closed
// itself after its landing; each flight closed in this run is told.
bool CFlightLogger::Finish() {
  // State and times are read before the logger's Finish closes the flight.
  const bool open = m_logger->GetState() != igclog::kIdle;
  double takeoff = m_logger->GetTakeOffTime(), touchdown = m_logger->GetTouchdownTime();
  if (open) m_logger->Finish(true);
  std::vector<igclog::SClosedFlight> closed = m_logger->GetClosedFlights();
  // With one flight finished at the start and two closed since, the list holds three and the first
  // is dropped. The min keeps the erase within the list.
  closed.erase(closed.begin(), closed.begin() + std::ptrdiff_t(std::min(m_closedBefore, closed.size())));
  if (!open && !closed.empty()) {
    takeoff = closed.back().takeoff;
    touchdown = closed.back().touchdown;
  }
  for (const std::wstring& line : FlightSummaryLines(takeoff, touchdown)) Say(line);
  bool whole = !m_closeFailed;
  // SayClose stands before whole, so every flight is told even after one has failed.
  for (const igclog::SClosedFlight& flight : closed) whole = SayClose(flight) && whole;
  return whole;
}

bool CFlightLogger::CollectStatistics(CFlightInfo& info, CFlightStats& stats) {
  if (!m_host || !m_logger) return false;
  const SIgcLoggerSettings settings = m_host->GetSettings();
  info.pilot = settings.pilot;
  info.secondCrew = settings.copilot;
  info.gliderType = settings.gliderType;
  info.gliderId = settings.gliderId;
  info.competitionId = settings.competitionId;
  info.competitionClass = settings.competitionClass;
  // An offset of -99 or less means not set and leaves the time zone alone. Hours become days: 6
  // gives 0.25.
  if (settings.utcOffset > -99.0) info.timeZone = settings.utcOffset / 24.0;
  return m_host->CollectStatisticsSoFar(stats, CGpsFix{});
}

bool CFlightLogger::IsLogging() const { return m_logger && m_logger->GetState() != igclog::kIdle; }

bool CFlightLogger::KeepForRecovery() {
  if (!m_logger) return true;
  // Below zero means the lines could not be kept, zero that none were waiting. The state is saved
  // in either case.
  const int waiting = m_logger->KeepWaitingLines();
  m_logger->SaveState(true);
  if (waiting > 0)
    Say(L"the " + std::to_wstring(waiting) + L" lines that wait for room on the card are kept: the next start writes them first");
  if (waiting < 0) SayError(L"the lines that wait for room on the card could not be kept: they are lost");
  return waiting >= 0;
}

void CFlightLogger::UseFlightsFolder(const std::wstring& folder) { m_host->SetFlightsFolder(folder); }

std::wstring CFlightLogger::FlightsFolder() const { return m_host->GetSettings().folderFlights; }

void CFlightLogger::UseCalibration() {
  // The name is made from the present UTC time and set once; the extension is changed only for the
  // message.
  const std::wstring name = m_logger->MakeFileName(NowUtc());
  m_logger->SetCalibration(name);
  Say(L"altitude calibration: the flights go to " + ChangeExtension(name, L".IGC"));
}

void CFlightLogger::MarkPilotEvent() {
  if (m_logger) m_logger->MarkEvent(L"PEV");
}

void CFlightLogger::QueueNote(const std::wstring& note) {
  if (m_logger) m_logger->QueueNote(note);
}
