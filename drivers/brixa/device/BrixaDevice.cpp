/*
 * Adapts the serial link of the recorder to the driver framework's device interface. The link is
 * made on first need and keeps the trace table, the serial number and the last trace read, while
 * this class holds the settings. A flight id is the trace's index in that table written as decimal
 * text, which ReadFlight turns back into an index before it writes the record as IGC.
 */
#include "drivers/brixa/device/BrixaDevice.h"

#include <cwchar>

#include "core/settings/SettingsStore.h"
#include "drivers/brixa/link/BrixaLink.h"
#include "drivers/ew/EwIgcWriter.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"

CBrixaDevice::CBrixaDevice() = default;

CBrixaDevice::~CBrixaDevice() { ReleaseLink(); }

CBrixaLink& CBrixaDevice::GetLink() {
  // A link made after ReleaseLink starts afresh, so the progress callback is handed over here
  // again.
  if (!m_link) {
    m_link = std::make_unique<CBrixaLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CBrixaDevice::ReleaseLink() { m_link.reset(); }

void CBrixaDevice::LoadSettings(CSettingsStore* store) {
  if (!store) return;
  // A missing entry keeps the present timeout. A new value reaches the link at the next Open, not
  // before.
  m_lineTimeout = store->GetInt(L"Device", L"TrackLineTimeout", m_lineTimeout);
  m_newHeader = store->GetInt(L"Device", L"NewHeader", 0) > 0;
}

std::wstring CBrixaDevice::GetSerialNumber() { return m_link ? m_link->SerialText() : std::wstring(); }

int CBrixaDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  const std::wstring port = PortText(intf, rate);
  GetLink().SetLineTimeout(m_lineTimeout);
  return GetLink().Open(port);
}

int CBrixaDevice::Close() { return m_link ? m_link->Close() : 0; }

int CBrixaDevice::GetStatus() { return m_link && m_link->IsOpen() ? kDrvOk : kDrvNotConnected; }

void CBrixaDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CBrixaDevice::DeleteAllFlights() { return GetLink().DeleteTraces(); }

int CBrixaDevice::ShutDown() { return GetLink().SwitchOff(); }

int CBrixaDevice::ReadFlightList(CFlightListTable& table) {
  CBrixaLink& link = GetLink();
  int rc = link.ReadTraceList();
  // The serial number is needed before the loop because it goes into every flight name.
  if (rc == 0) rc = link.ObtainSerial();
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  CIgcNameCounter names(L'E', EwSerialNumber(link.SerialText()));
  const auto& traces = link.Traces();
  for (size_t i = 0; i < traces.size(); ++i)
    table.AddFlight(std::to_wstring(i), names.MakeName(traces[i].start, 0, 0), traces[i].start, traces[i].end, L"",
                    L"");
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CBrixaDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  CBrixaLink& link = GetLink();
  wchar_t* end = nullptr;
  const long index = std::wcstol(flid.c_str(), &end, 10);
  // Text such as "" or "12x" becomes -1, which the link refuses as a wrong id. The upper limit
  // keeps the cast to int within range.
  const bool number = !flid.empty() && end && *end == 0 && index >= 0 && index < 1000000;
  const int rc = link.ReadTrace(number ? static_cast<int>(index) : -1);
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  CEwIgcStyle style;
  style.newHeader = m_newHeader;
  WriteEwIgc(link.Record(), link.SerialText(), style, out);
  DrvLog("FL copy done, returning...");
  return 0;
}
