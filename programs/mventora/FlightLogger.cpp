#include "programs/mventora/FlightLogger.h"

#include "config/AppSettingsStore.h"
#include "igc/logger/IgcLogger.h"
#include "igc/logger/IgcLoggerHost.h"
#include "igc/logger/LoggingReaderServices.h"
#include "programs/mventora/Console.h"

CFlightLogger::CFlightLogger()
    : m_host(std::make_unique<CIgcLoggerHost>()),
      m_logger(std::make_unique<CIgcLogger>(*m_host)),
      m_services(std::make_unique<CLoggingReaderServices>(*m_logger)) {}

CFlightLogger::~CFlightLogger() = default;

void CFlightLogger::Restore(CAppSettingsStore& store) {
  m_logger->RestoreState();
  const std::wstring open = m_logger->GetFilePath();
  if (open.empty()) {
    Say(L"flight logger ready (take-off and landing by speed until the trace exists; no declared task yet)");
  } else if (store.GetRecoverFlag() == CAppSettingsStore::kNoFlight) {
    m_logger->Finish(false);
    Say(L"flight logger: the unfinished flight " + open + L" was finished");
  } else {
    Say(L"flight logger continues the flight " + open);
  }
}

void CFlightLogger::Finish() {
  const std::wstring path = m_logger->GetFilePath();
  m_logger->Finish(true);
  if (!path.empty()) Say(L"flight logged in " + path);
}
