#include "programs/mventora/FlightLogger.h"

#include <atomic>
#include <string_view>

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

class CTrafficRecords : public CLoggerRecordSink {
 public:
  explicit CTrafficRecords(CIgcLogger& logger) : m_logger(logger) {}
  void AddTrafficRecord(std::string_view text) override {
    m_logger.WriteDeviceRecord(std::wstring(text.begin(), text.end()));
  }

 private:
  CIgcLogger& m_logger;
};
}  // namespace

CFlightLogger::CFlightLogger()
    : m_host(std::make_unique<CIgcLoggerHost>()),
      m_logger(std::make_unique<CIgcLogger>(*m_host)),
      m_services(std::make_unique<CLoggingReaderServices>(*m_logger)),
      m_traffic(std::make_unique<CTrafficRecords>(*m_logger)) {
  g_logger = m_logger.get();
}

CFlightLogger::~CFlightLogger() { g_logger = nullptr; }

void CFlightLogger::LogWind(int32_t method, double direction, double speed, double altitude, double weight,
                            double currentDirection, double currentSpeed) {
  if (CIgcLogger* logger = g_logger.load())
    logger->LogWind(method, direction, speed, altitude, weight, currentDirection, currentSpeed);
}

bool CFlightLogger::LoadState() {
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
    Say(L"flight logger: the unfinished flight " + open + L" was finished");
    return false;
  }
  Say(L"flight logger continues the flight " + open);
  return true;
}

bool CFlightLogger::Finish() {
  for (const std::wstring& line : FlightSummaryLines(m_logger->GetTakeOffTime(), m_logger->GetTouchdownTime()))
    Say(line);
  if (m_logger->GetState() == igclog::kIdle) return true;
  m_logger->Finish(true);
  const std::wstring path = m_logger->GetLastClosedPath(), why = m_logger->GetFileTrouble();
  switch (m_logger->GetLastClose()) {
    case igclog::kComplete: Say(L"flight logged in " + path); return true;
    case igclog::kIncomplete:
      SayError(L"the flight file " + path + L" is incomplete: lines could not be written (" + why + L")");
      return false;
    case igclog::kNoFile: SayError(L"no flight file was written: " + why); return false;
    default: return true;
  }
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
  if (settings.utcOffset > -99.0) info.timeZone = settings.utcOffset / 24.0;
  return m_host->CollectStatisticsSoFar(stats, CGpsFix{});
}

bool CFlightLogger::IsLogging() const { return m_logger && m_logger->GetState() != igclog::kIdle; }

void CFlightLogger::KeepForRecovery() {
  if (m_logger) m_logger->SaveState(true);
}

void CFlightLogger::UseFlightsFolder(const std::wstring& folder) { m_host->SetFlightsFolder(folder); }

std::wstring CFlightLogger::FlightsFolder() const { return m_host->GetSettings().folderFlights; }

void CFlightLogger::MarkPilotEvent() {
  if (m_logger) m_logger->MarkEvent(L"PEV");
}

void CFlightLogger::QueueNote(const std::wstring& note) {
  if (m_logger) m_logger->QueueNote(note);
}
