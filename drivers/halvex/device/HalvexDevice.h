#pragma once
// The device of the Halvex library: Braeuniger Compeo and Competino varios
// and the Flytec 5030, 5020, 6030 and 6020 on a serial port at 57600 bit/s.
// Flights come as the instrument's own IGC text; waypoints travel with the
// routes, the instrument's lists deleted before an upload.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

namespace halvex {
class CHalvexLink;
}

class CHalvexDevice : public CCommDevice {
 public:
  CHalvexDevice();
  ~CHalvexDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"Braeuniger Compeo/Competino/+, Flytec 5030/5020/6030/6020"; }
  std::wstring GetBaudRates() override { return L"57600bps"; }
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override { return GetDescription(); }
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override;
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int ReadWaypoints(CDrvWaypointSet& set) override;
  int WriteWaypoints(const CDrvWaypointSet& set) override;
  int ReadRoutes(CDrvWaypointSet& set) override;
  int WriteRoutes(const CDrvWaypointSet& set) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void ReleaseLink() override;

  halvex::CHalvexLink& GetLink();

 private:
  std::unique_ptr<halvex::CHalvexLink> m_link;
};
