// A driver library built from the framework alone: a recorder with canned
// flights and a memory for waypoints and a declaration. What it answers is
// steered by keys of the open request, so the tests can reach every path of
// the exported interface through dlopen.
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "core/io/PathText.h"
#include "core/io/Strm.h"
#include "core/lists/KeyValueList.h"
#include "core/text/ConverterBase.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/fs/fs.h"

namespace {

// "name,lat,lon" lines under that header (degrees); the declaration as
// "PILOT:", "GLIDER:" and "POINT:name,lat,lon" lines. Any other line fails.
class CTestCodec : public IDrvDataCodec {
 public:
  // The header must match once trailing blanks and CR are gone. Points are added to what the set
  // already holds, and a bad line fails the read with the points before it left in the set.
  bool ReadCup(std::string_view text, CDrvWaypointSet& set) override {
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || Trim(line) != "name,lat,lon") return false;
    while (std::getline(in, line)) {
      line = Trim(line);
      if (line.empty()) continue;
      CDrvTaskPoint point;
      if (!ReadPoint(line, point)) return false;
      set.waypoints.push_back({point.name, L"", L"", L"", L"", point.latitude, point.longitude});
    }
    return true;
  }
  // Writes the form ReadCup takes. Five decimals of a degree are kept, so an angle read back can
  // differ slightly from the one written.
  bool WriteCup(const CDrvWaypointSet& set, std::string& text) override {
    text = "name,lat,lon\r\n";
    for (const CDrvWaypoint& w : set.waypoints) text += PointText({w.name, w.latitude, w.longitude}) + "\r\n";
    return true;
  }
  bool ReadDeclaration(std::string_view text, CDrvDeclaration& d) override {
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
      line = Trim(line);
      CDrvTaskPoint point;
      if (line.rfind("PILOT:", 0) == 0)
        d.pilot = Wide(line.substr(6));
      else if (line.rfind("GLIDER:", 0) == 0)
        d.gliderType = Wide(line.substr(7));
      else if (line.rfind("POINT:", 0) == 0 && ReadPoint(line.substr(6), point))
        d.points.push_back(point);
      else if (!line.empty())
        return false;
    }
    return true;
  }
  bool WriteDeclaration(const CDrvDeclaration& d, std::string& text) override {
    text = "PILOT:" + Narrow(d.pilot) + "\r\nGLIDER:" + Narrow(d.gliderType) + "\r\n";
    for (const CDrvTaskPoint& p : d.points) text += "POINT:" + PointText(p) + "\r\n";
    return true;
  }

 private:
  static std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
  }
  // Wide and Narrow convert character by character, so only ASCII names come through unchanged.
  static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
  static std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }
  // "Home,46.5,7.25" has its commas at 4 and 9, which gives the name "Home" and the two angles,
  // turned from degrees into radians. An empty name is refused.
  static bool ReadPoint(const std::string& line, CDrvTaskPoint& point) {
    // Without a first comma the second search must start at npos too: npos + 1 would wrap to 0 and
    // search from the beginning.
    size_t a = line.find(','), b = line.find(',', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos || a == 0) return false;
    char* end = nullptr;
    double lat = std::strtod(line.c_str() + a + 1, &end);
    // strtod stops at the first character that is not part of the number, so "46.5N," is refused
    // here; the longitude must run to the end of the line.
    if (*end != ',') return false;
    double lon = std::strtod(line.c_str() + b + 1, &end);
    if (*end != 0) return false;
    point = {Wide(line.substr(0, a)), lat * M_PI / 180, lon * M_PI / 180};
    return true;
  }
  static std::string PointText(const CDrvTaskPoint& p) {
    char buf[64];
    // Only the numbers go through the fixed buffer; the name is put before them as a string, so
    // its length does not matter.
    std::snprintf(buf, sizeof buf, ",%.5f,%.5f", p.latitude * 180 / M_PI, p.longitude * 180 / M_PI);
    return Narrow(p.name) + buf;
  }
};

// The ids and pilots point to literals, but the device name is held as a string because it can
// come from the request. Times are day numbers with the time of day as fraction.
struct CannedFlight {
  const wchar_t* flid;
  std::wstring deviceName;
  double takeoff, landing;
  const wchar_t* pilot;
};

// Open reads the request and sets the state the other calls answer from. Waypoints and declaration
// live in the object and outlast a Close, so they can be written in one session and read in the
// next.
class CTestDevice : public CCommDevice {
 public:
  // The framework is given a pointer to a member, so the destructor has to withdraw it before the
  // codec is gone.
  CTestDevice() { SetDrvDataCodec(&m_codec); }
  ~CTestDevice() override { SetDrvDataCodec(nullptr); }

  std::wstring GetPorts() override { return L"FILEx,COMx"; }
  std::wstring GetDescription() override {
#ifdef TEST_DRIVER_NO_DESCRIPTION
    return L"";
#else
    return L"Test recorder,Test recorder II";
#endif
  }
  std::wstring GetBaudRates() override { return L"19200bps,9600bps"; }
  std::wstring GetAllowedChars() override { return L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "; }
  // Name and serial number are empty until an Open has succeeded, and again after Close.
  std::wstring GetDeviceName() override { return m_open ? L"TestRecorder" : L""; }
  std::wstring GetSerialNumber() override { return m_open ? L"42" : L""; }
  int GetCaps(int code) override {
    switch (code) {
      case kCapWaypointsWithRoutes: return m_withRoutes ? 1 : 0;
      case kCapMaxWaypoints: return 100;
      case kCapDeleteAllFlights: return 1;
      default: return kDrvNoCaps;
    }
  }

  // Answers where the request's "answer" list ("COM3:@19200BPS,\SDMMC")
  // names the port (and rate); "cancelopen" makes every open cancel.
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override {
    DrvLogWrite(L"TestOpen " + intf + L" " + rate + L" " + std::to_wstring(timeoutMs) + (vario ? L" vario" : L""));
    const CKeyValueList& r = GetRequest();
    if (r.Find(L"cancelopen") >= 0) return kDrvCancelled;
    // The commas added at both ends make only whole entries match: the port "COM3:" at "19200BPS"
    // looks for ",COM3:@19200BPS,", which an entry for another rate or a longer port name does not
    // contain.
    const std::wstring answer = L"," + r.Get(L"answer", L"") + L",";
    m_open = answer.find(L"," + intf + L"@" + rate + L",") != std::wstring::npos ||
             (rate == L"FILE" && answer.find(L"," + intf + L",") != std::wstring::npos);
    if (!m_open) return -5;
    m_withRoutes = r.Find(L"withroutes") >= 0;
    m_failList = r.Find(L"faillist") >= 0;
    // Filled anew at each successful open, so deleted flights are back after reopening. The first
    // runs from 10:00 to 12:30, the second from 23:10 past midnight to 00:40 the next day; the
    // pilot names contain a comma and quotes.
    m_flights = {{L"0", r.Get(L"devname", L"4B5X0421.IGC"), MakeDate(2024, 11, 5) + 10.0 / 24, MakeDate(2024, 11, 5) + 12.5 / 24,
                  L"Doe, John"},
                 {L"1", L"4B5X0422.IGC", MakeDate(2024, 11, 5) + (23 + 1.0 / 6) / 24, MakeDate(2024, 11, 6) + (2.0 / 3) / 24,
                  L"Ann \"Bee\""}};
    return kDrvOk;
  }
  int Close() override {
    m_open = false;
    return kDrvOk;
  }
  int GetStatus() override { return m_open ? kDrvOk : kDrvNotConnected; }
  int DeleteAllFlights() override {
    m_flights.clear();
    return kDrvOk;
  }

  int ReadFlightList(CFlightListTable& table) override {
    if (!m_open) return kDrvNotConnected;
    if (m_failList) return -12;
    for (const CannedFlight& f : m_flights) table.AddFlight(f.flid, f.deviceName, f.takeoff, f.landing, f.pilot, L"");
    return kDrvOk;
  }

  // 100 fixes; "breakat=N" loses the line at fix N. A progress answer of -11
  // cancels. The device's own name for the flight names a raw copy beside the
  // target file.
  int ReadFlight(const std::wstring& flid, CStrm& out) override {
    if (!m_open) return kDrvNotConnected;
    const CannedFlight* flight = nullptr;
    for (const CannedFlight& f : m_flights)
      if (flid == f.flid) flight = &f;
    if (!flight) return -1001;
    CConverterBase numbers;
    // -1 equals no index of the loop, so the flight then runs to its end.
    const int breakAt = numbers.ParseInt(GetRequest().Get(L"breakat", L""), -1);
    Put(out, "AXTS042 TESTRECORDER\r\nHFDTE051124\r\n");
    for (int i = 0; i < 100; ++i) {
      // Tested before the progress call: "breakat=20" leaves the header and 20 fixes in the output
      // and reports progress only for 0 and 10.
      if (i == breakAt) return -14;
      if (i % 10 == 0 && Progress(i, kProgressStep) == kDrvCancelled) return kDrvCancelled;
      char line[64];
      // One fix per second from 10:00:00: i = 75 gives B100115.
      std::snprintf(line, sizeof line, "B10%02d%02d4807000N01130000EA0050000600\r\n", i / 60, i % 60);
      Put(out, line);
    }
    // Reached only when all fixes are out; a broken or cancelled read leaves no raw copy.
    WriteRawCopy(*flight);
    return kDrvOk;
  }

  int WriteWaypoints(const CDrvWaypointSet& set) override {
    m_memory = set;
    DrvLog("TestWriteWaypoints %d", static_cast<int>(set.waypoints.size()));
    return kDrvOk;
  }
  int ReadWaypoints(CDrvWaypointSet& set) override {
    set = m_memory;
    return kDrvOk;
  }
  int WriteDecl(const CDrvDeclaration& d) override {
    m_declaration = d;
    return kDrvOk;
  }
  int ReadDecl(CDrvDeclaration& d) override {
    d = m_declaration;
    return kDrvOk;
  }

 private:
  static void Put(CStrm& out, const std::string& text) {
    uint32_t written = 0;
    out.Write(text.data(), static_cast<uint32_t>(text.size()), &written);
  }

  // For the flight name 4B5X0421.IGC the copy is 4B5X0421.RAW in the target's folder. Without a
  // "file" key nothing is written. A name that JoinDeviceFileName refuses is only logged, and the
  // flight read still succeeds.
  void WriteRawCopy(const CannedFlight& flight) {
    const std::wstring target = GetRequest().Get(L"file", L"");
    if (target.empty()) return;
    std::wstring raw;
    if (!JoinDeviceFileName(GetFolderPart(target), ChangeExtension(flight.deviceName, L".RAW"), raw)) {
      DrvLogWrite(L"Device file name refused: " + flight.deviceName);
      return;
    }
    plat::ReplaceFileContent(raw, "raw", 3);
  }

  CTestCodec m_codec;
  bool m_open = false, m_withRoutes = false, m_failList = false;
  std::vector<CannedFlight> m_flights;
  CDrvWaypointSet m_memory;
  CDrvDeclaration m_declaration;
};

}  // namespace

// The caller owns the device, and with it the codec and the remembered data.
std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CTestDevice>(); }
const wchar_t* DriverLogName() { return L"TESTDRV"; }
