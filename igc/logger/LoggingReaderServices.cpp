/*
 * Passes the flight computer's reader callbacks on to the flight logger; for fixes and missing
 * data the base class goes first.
 */
#include "igc/logger/LoggingReaderServices.h"

#include "igc/logger/IgcLogger.h"

bool CLoggingReaderServices::ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) {
  // Stored before the base class runs, so that a fix accepted within that call is logged with its
  // own mode, not the previous one's.
  m_inputMode = inputMode;
  return CFlightReaderServices::ProcessFix(fix, inputMode, previous);
}

void CLoggingReaderServices::OnAcceptedFix(const CGpsFix& fix) {
  CFlightReaderServices::OnAcceptedFix(fix);
  m_logger.LogFix(fix, true, m_inputMode);
}

void CLoggingReaderServices::OnNoData(int32_t inputMode, const std::wstring& reason) {
  CFlightReaderServices::OnNoData(inputMode, reason);
  if (inputMode == 1) m_logger.WriteOwnRecord(L"GPS-NODATA");
}

int CLoggingReaderServices::GetLoggerState() const { return m_logger.GetState(); }

// Read on the Reader thread, which also feeds the logger.
bool CLoggingReaderServices::IsTouchedDown() const { return m_logger.GetTouchdownTime() != igclog::kNone; }

void CLoggingTaskHost::MarkEvent() { m_logger.MarkEvent(L""); }

double CLoggingTaskHost::GetPilotEventTime() { return m_logger.GetLastPilotEventTime(); }

void CLoggingReaderServices::AddTrafficRecord(std::string_view text) {
  // Each byte becomes one wide character; nothing is decoded as UTF-8.
  m_logger.WriteDeviceRecord(std::wstring(text.begin(), text.end()));
}
