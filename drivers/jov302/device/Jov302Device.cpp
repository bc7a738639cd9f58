/*
 * Serves the host's device calls for flights by turning them into text commands on a link that is
 * created on first use. Open identifies nothing by itself here; the calls look at the link's
 * serial, and an empty one means not connected. A flight list comes from directory blocks, and the
 * row number given to each flight is the id that ReadFlight later takes. ReadFlight then copies
 * the flight block by block into the host's stream and appends a closing piece. Codes other than 0
 * end a transfer and go back to the host.
 */
#include "drivers/jov302/device/Jov302Device.h"

#include <cwchar>

#include "core/io/Strm.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/jov302/link/Jov302Link.h"
#include "drivers/jov302/records/Jov302Answers.h"
#include "platform/os/thread/sync.h"

using namespace jov302;

namespace {

constexpr int kMostFlights = 64;
// A block the recorder keeps getting wrong is asked again this often before
// the download fails: a recorder that never gets it right would hold the
// host for ever.
constexpr int kBlockRepeats = 10;

}  // namespace

CJov302Device::CJov302Device() = default;
CJov302Device::~CJov302Device() { ReleaseLink(); }

// A new link gets the callback the host has already set, so SetProgress and Open may come in
// either order.
CJov302Link& CJov302Device::Link() {
  if (!m_link) {
    m_link = std::make_unique<CJov302Link>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

// The next call of Link() builds a fresh link, and the host must open it again.
void CJov302Device::ReleaseLink() {
  if (m_link) m_link->Close();
  m_link.reset();
}

std::wstring CJov302Device::GetDeviceName() {
  if (!m_link || m_link->Serial().empty()) return L"";
  return m_link->IsCnv() ? L"CNv" : L"JOV302";
}

std::wstring CJov302Device::GetSerialNumber() {
  if (!m_link) return L"";
  std::wstring text = Cp1252ToWide(m_link->Serial());
  if (!m_link->SecondId().empty()) text += L" (" + Cp1252ToWide(m_link->SecondId()) + L")";
  return text;
}

int CJov302Device::GetCaps(int code) {
  switch (code) {
    case kCapNoted: return 1;
    case kCapWaypointsWithRoutes:
    case kCapMaxRoutePoints: return 0;
    // Its names are capitals, digits, '_' and blanks only.
    case kCapUpperCaseNames: return 1;
    case kCapMaxWaypoints: return 1500;
    case kCapMaxNameLength: return 12;
    default: return kDrvNoCaps;
  }
}

// Adds the colon if it is missing, so "COM3" becomes "COM3:". The conversion stops at the first
// character that is not a digit, so "9600bps" gives 9600. The last two arguments are not used.
int CJov302Device::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  std::wstring port = intf;
  if (port.find(L':') == std::wstring::npos) port += L':';
  return Link().Open(port, static_cast<int>(std::wcstol(rate.c_str(), nullptr, 10)));
}

int CJov302Device::Close() { return m_link ? m_link->Close() : 0; }

int CJov302Device::GetStatus() { return m_link && !m_link->Serial().empty() ? kDrvOk : kDrvNotConnected; }

void CJov302Device::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  Link().SetProgress(callback);
}

// Reading m_link is valid here because GetStatus returns kDrvOk only when a link exists.
int CJov302Device::Usable() {
  if (GetStatus() != kDrvOk) return kDrvNotConnected;
  return m_link->IsCnv() ? kDrvNotProvided : 0;
}

int CJov302Device::ReadFlightList(CFlightListTable& table) {
  CJov302Link& link = Link();
  int rc = Usable();
  if (rc == 0) rc = link.UploadMode();
  std::vector<SJov302Flight> flights;
  int count = -1;
  // Asks for at most eight blocks, "B 196" to "B 203", and stops early once the announced number
  // of flights is there. The count is -1 until a block has been decoded, so the first one is
  // always requested. Progress runs from 9 to 100 in steps of 13.
  for (int n = 0; rc == 0 && n < 8 && (count < 0 || int(flights.size()) < count); ++n) {
    if (link.Progress(13 * n + 9) == kErrCancelled) {
      rc = kErrCancelled;
      break;
    }
    std::vector<uint8_t> answer;
    rc = link.Command("B " + std::to_string(196 + n) + "\r", 300, 5000, CJov302Link::Head::kLong, answer);
    if (rc == 0) DecodeDirectoryBlock(answer, kMostFlights, count, flights);
  }
  // Runs before the names are built, as these use the link's serial.
  if (rc == 0) rc = link.Identify();
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  const std::vector<std::string> names = FlightNames(flights, link.Serial());
  // The index becomes the flight id: the third flight has id "2", which ReadFlight requests as "B
  // 66".
  for (size_t i = 0; i < flights.size(); ++i)
    table.AddFlight(std::to_wstring(i), Cp1252ToWide(names[i]), flights[i].StartTime(), flights[i].EndTime(),
                    Cp1252ToWide(flights[i].pilot), L"");
  DrvLog("FLL copy done, returning...");
  return 0;
}

// Data goes to the stream as it arrives, so after a failure or cancel the stream holds the part
// written so far.
int CJov302Device::ReadFlight(const std::wstring& flid, CStrm& out) {
  CJov302Link& link = Link();
  wchar_t* end = nullptr;
  const long f = std::wcstol(flid.c_str(), &end, 10);
  // Accepts a plain number from 0 to 63. The test of *end rejects trailing text such as "12x", and
  // the empty id is tested apart because it would convert to 0.
  int rc = flid.empty() || *end || f < 0 || f > 63 ? kErrFlightId : Usable();
  std::vector<uint8_t> answer;
  if (rc == 0) rc = link.UploadMode();
  if (rc == 0) rc = link.Command("B " + std::to_string(64 + f) + "\r", 16, 5000, CJov302Link::Head::kLong, answer);
  const SJov302FlightHead head = rc == 0 ? DecodeFlightHead(answer) : SJov302FlightHead();
  if (rc == 0 && head.none) rc = kErrNoFlight;
  const uint32_t blockSize = head.blockSize;
  const int blocks = head.blocks;
  // The data starts after seven head bytes. A stream that takes fewer bytes than offered counts as
  // an error.
  const auto append = [&](const std::vector<uint8_t>& a, uint32_t n) {
    uint32_t written = 0;
    return out.Write(a.data() + 7, n, &written) == 0 && written == n ? 0 : kErrStream;
  };
  double percent = 0;
  // A block that is not full is the last one. The block count from the flight head serves only the
  // progress display.
  for (bool next = true; rc == 0 && next;) {
    rc = link.Command("B N\r", blockSize + 13, 5000, CJov302Link::Head::kLong, answer);
    // Repeats ask with "B R" instead of "B N", which requests the next block. With the first
    // request that makes up to eleven attempts, and a cancel ends them at once.
    for (int repeat = 0; rc != 0 && rc != kErrCancelled && repeat < kBlockRepeats; ++repeat) {
      plat::Sleep(5);
      rc = link.Command("B R\r", blockSize + 13, 5000, CJov302Link::Head::kLong, answer);
    }
    if (rc != 0) break;
    const uint32_t n = BlockPayload(answer, blockSize);
    rc = append(answer, n);
    // With 8 blocks each adds 12.5; the last block reports 100 whatever the sum.
    percent += 100.0 / blocks;
    next = n == blockSize;
    if (rc == 0 && link.Progress(next ? static_cast<int>(percent) : 100) == kErrCancelled) rc = kErrCancelled;
  }
  // The closing piece is fetched after the last block and must follow it in the stream. Of its 214
  // bytes, 201 are written, starting at byte 7.
  if (rc == 0) rc = link.Command("B S\r", 214, 5000, CJov302Link::Head::kLong, answer);
  if (rc == 0) rc = append(answer, 201);
  if (rc != 0) {
    DrvLog("Error reading flight [%s] from device: %d", DrvLogNarrow(flid).c_str(), rc);
    return rc;
  }
  DrvLog("FL copy done, returning...");
  return 0;
}
