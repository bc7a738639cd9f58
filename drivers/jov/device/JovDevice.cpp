/*
 * Drives one recorder for the host through a link object that is made on first use and keeps the
 * port, the serial text, the tables, the directory and the flight image. Listing flights turns the
 * link's directory into rows with IGC names; reading one has the link fill the image, which is
 * then saved raw if a file is named and converted to IGC text. The waypoint and declaration
 * methods of the same class share that link, so tables left by one call can serve the next.
 */
#include "drivers/jov/device/JovDevice.h"

#include <cwchar>

#include "core/io/PathText.h"
#include "core/text/BinaryText.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/jov/link/JovLink.h"
#include "platform/os/fs/fs.h"
#include "drivers/framework/port/DrvPort.h"

using namespace jov;

namespace {

double FixTime(const SJovFix& f) {
  return MakeDate(ExpandTwoDigitYear(f.year), f.month, f.day) + MakeTime(f.hour, f.minute, f.second, 0);
}

}  // namespace

CJovDevice::CJovDevice() = default;
// Defined here, not in the header, because the header merely declares CJovLink and unique_ptr
// needs the whole type to destroy it.
CJovDevice::~CJovDevice() { ReleaseLink(); }

CJovLink& CJovDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CJovLink>();
    // Hands a new link the callback the base class keeps, so progress reports go on after a
    // ReleaseLink and a later reopening.
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CJovDevice::ReleaseLink() {
  if (!m_link) return;
  m_link->Close();
  m_link.reset();
}

std::wstring CJovDevice::GetSerialNumber() { return m_link ? Cp1252ToWide(m_link->SerialText()) : std::wstring(); }

int CJovDevice::GetCaps(int code) {
  switch (code) {
    case kCapNoted:
    case kCapWaypointsWithRoutes: return 1;
    // Its names are capitals, digits, '_' and blanks only.
    case kCapUpperCaseNames: return 1;
    case kCapMaxWaypoints: return kMostWaypoints;
    case kCapMaxNameLength: return 12;
    case kCapMaxRoutes: return kTasks;
    case kCapMaxRoutePoints: return kTaskPoints;
    default: return kDrvNoCaps;
  }
}

int CJovDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  const std::wstring port = PortText(intf, rate);
  return GetLink().Open(port);
}

int CJovDevice::Close() { return m_link ? m_link->Close() : 0; }

int CJovDevice::GetStatus() { return m_link && m_link->IsOpen() ? kDrvOk : kDrvNotConnected; }

void CJovDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CJovDevice::ReadFlightList(CFlightListTable& table) {
  CJovLink& link = GetLink();
  const int rc = link.ReadFlightList();
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  // The IGC short names carry the serial: its first letter and the base-36
  // value of the rest.
  const std::string& serial = link.SerialText();
  wchar_t letter = L'C';
  uint16_t value = 0;
  // Fewer than four characters are read as a decimal number under the letter C.
  if (serial.size() < 4) {
    value = static_cast<uint16_t>(std::strtoul(serial.c_str(), nullptr, 10));
  } else {
    letter = static_cast<wchar_t>(serial[0]);
    // "C012" gives the letter C and 0, then 1, then 1 * 36 + 2 = 38. The largest value, ZZZ, is
    // 46655 and still fits 16 bits; a negative digit value counts as 0.
    for (size_t i = 1; i < 4; ++i) value = static_cast<uint16_t>(value * 36 + std::max(0, Base36Value(serial[i])));
  }
  CIgcNameCounter names(letter, value);
  const std::wstring pilot = Cp1252ToWide(link.Pilot());
  const auto& directory = link.Directory();
  for (size_t i = 0; i < directory.size(); ++i) {
    const double takeoff = FixTime(directory[i].first), landing = FixTime(directory[i].last);
    std::wstring file = names.MakeName(takeoff, 0, 0);
    for (wchar_t& c : file) c = static_cast<wchar_t>(std::towupper(c));
    // The identifier is the position counted from 1, which ReadFlight parses back.
    table.AddFlight(std::to_wstring(i + 1), file, takeoff, landing, pilot, L"");
  }
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CJovDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  CJovLink& link = GetLink();
  wchar_t* end = nullptr;
  const long number = std::wcstol(flid.c_str(), &end, 10);
  // Empty text, or text with something after the number such as "3x", fails without asking the
  // recorder.
  int rc = flid.empty() || *end ? kErrFlight : link.ReadFlight(static_cast<int>(number));
  if (rc == 0) {
    const CJovImage& image = link.Image();
    const std::wstring file = GetRequest().Get(L"file", L"");
    if (!file.empty()) {
      const std::wstring raw = ChangeExtension(file, L".jov");
      if (int w = plat::ReplaceFileContent(raw, image.Bytes(), image.Length()); w != 0) {
        DrvLog("Raw image %s not written: %d", DrvLogNarrow(raw).c_str(), w);
        rc = kDrvFileError;
      }
    }
    if (rc == 0 && !WriteJovIgc(image.Bytes(), image.Length(), image.Layout(), out)) rc = kErrFlight;
  }
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  DrvLog("FL copy done, returning...");
  return 0;
}
