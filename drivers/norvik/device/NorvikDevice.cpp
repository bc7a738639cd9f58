/*
 * Presents the recorder as a device of the driver framework: calls go to a CCommLink made when
 * first needed, and its results become the framework's table rows and codes. ReadFlight is the
 * longest path: download the image, convert it, keep the raw image and report a damaged or cut-off
 * flight. Flight ids are positions in the link's flight list, so they hold for the list they were
 * read from.
 */
#include "drivers/norvik/device/NorvikDevice.h"

#include <cwchar>

#include "core/io/PathText.h"
#include "core/io/StrmMem.h"
#include "core/text/ConverterBase.h"
#include "drivers/framework/flights/FlightOutcome.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "drivers/norvik/link/CommLink.h"
#include "drivers/norvik/link/NorvikProtocol.h"
#include "platform/os/fs/fs.h"
#include "drivers/framework/port/DrvPort.h"

CNorvikDevice::CNorvikDevice() = default;

CNorvikDevice::~CNorvikDevice() { ReleaseLink(); }

// Makes the link on first use, with the progress callback known by then. After ReleaseLink a
// reference got here is dead, and the next call makes a new link.
CCommLink& CNorvikDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CCommLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CNorvikDevice::ReleaseLink() {
  if (!m_link) return;
  m_link->Disconnect();
  m_link.reset();
}

std::wstring CNorvikDevice::GetDeviceName() { return m_link ? m_link->GetDeviceName() : std::wstring(); }
std::wstring CNorvikDevice::GetSerialNumber() { return m_link ? m_link->GetSerialText() : std::wstring(); }

int CNorvikDevice::GetCaps(int code) {
  switch (code) {
    case kCapDeleteAllFlights: return 0;
    case kCapNoted:
    case kCapWaypointsWithRoutes:
    case kCapUpperCaseNames: return 1;
    case kCapMaxWaypoints: return 600;
    case kCapMaxNameLength: return 8;
    case kCapMaxRoutes: return 100;
    case kCapMaxRoutePoints: return 10;
    default: return kDrvNoCaps;
  }
}

int CNorvikDevice::Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) {
  const std::wstring port = PortText(intf, rate);
  return GetLink().Open(port, timeoutMs, vario);
}

int CNorvikDevice::Close() { return m_link ? m_link->Close() : 0; }

int CNorvikDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CNorvikDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CNorvikDevice::ReadFlightList(CFlightListTable& table) {
  CCommLink& link = GetLink();
  int rc = link.ReadFlightList();
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  CConverterBase dates;
  const std::vector<CNvkDirectoryRecord>& flights = link.GetFlightList();
  for (size_t i = 0; i < flights.size(); ++i) {
    const CNvkDirectoryRecord& f = flights[i];
    const double date = dates.ParseDateTime(f.DateText());
    const double takeoff = date + dates.ParseDateTime(f.TakeoffText());
    // Both times are added to the one flight date, in days. A takeoff at 23:30 and a landing at
    // 00:40 would put the landing first, so a day is added.
    double landing = date + dates.ParseDateTime(f.LandingText());
    while (landing < takeoff) landing += 1;
    table.AddFlight(std::to_wstring(i), ChangeExtension(f.ShortName(), L".IGC"), takeoff, landing, f.Pilot(), L"");
  }
  DrvLog("FLL copy done, returning...");
  return 0;
}

// The image as the recorder gave it, beside the IGC file; without a target
// file there is no folder to put it in.
void CNorvikDevice::WriteRawImage(const std::wstring& extension) {
  const std::wstring file = GetRequest().Get(L"file", L"");
  if (file.empty()) {
    DrvLog("No target file: raw image not kept");
    return;
  }
  const std::vector<uint8_t>& image = GetLink().GetDownload();
  const std::wstring path = ChangeExtension(file, extension);
  // A failure is logged and goes no further: the converted flight counts without its raw image.
  if (int rc = plat::ReplaceFileContent(path, image.data(), image.size()); rc != 0)
    DrvLog("Raw image %s not written: %d", DrvLogNarrow(path).c_str(), rc);
}

int CNorvikDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  CCommLink& link = GetLink();
  CConverterBase numbers;
  bool error = false;
  const int index = numbers.ParseInt(flid, -1, &error);
  // An id that is no number is refused before the recorder is asked.
  int rc = error ? nvk::kErrWrongId : link.ReadFlightMemory(index);
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  // The short name gives the IGC name used in the reports and, from its last dot on, the raw
  // image's extension. It has to contain a dot, as substr throws without one.
  const std::wstring name = link.GetFlightList()[static_cast<size_t>(index)].ShortName();
  const std::vector<uint8_t>& image = link.GetDownload();
  CStrmMem memory(image.data(), static_cast<uint32_t>(image.size()));
  std::string damage;
  rc = link.ConvertFlightToIgc(out, memory, &damage);
  const std::wstring igcName = ChangeExtension(name, L".IGC");
  // Negative codes end here without a raw image; kNvkCutOff is positive and goes on. out may
  // already hold text converted before the damage, so the return code decides, not its content.
  if (rc < 0) {
    DrvLog("Flight memory does not convert: %d %s", rc, damage.c_str());
    TellFlightDamaged(igcName, damage);
    return kDrvFlightDamaged;
  }
  // The raw image beside the IGC file it gave, a cut one too: the file
  // carries the cut-off mark, and the image is all the recorder had.
  WriteRawImage(name.substr(name.rfind(L'.')));
  if (rc == kNvkCutOff) {
    DrvLog("Flight memory is cut off, %s: the flight is written as cut off", damage.c_str());
    TellFlightCutOff(igcName, damage);
    return kDrvFlightCutOff;
  }
  DrvLog("FL copy done, returning...");
  return 0;
}
