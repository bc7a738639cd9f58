#pragma once
// The device of the Sulvane library: the Aircotec XC Trainer and Top
// Navigator on a serial port at 19200 or 57600 bit/s. The instrument pushes:
// a flight list is the one flight the pilot sends while the host listens,
// and its download is that flight.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

namespace sulvane {
class CSulvaneLink;
}

class CSulvaneDevice : public CCommDevice {
 public:
  CSulvaneDevice();
  ~CSulvaneDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"Aircotec XC Trainer"; }
  std::wstring GetBaudRates() override { return L"19200bps,57600bps"; }
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override { return L"XC Trainer"; }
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

  sulvane::CSulvaneLink& GetLink();

 private:
  std::unique_ptr<sulvane::CSulvaneLink> m_link;
};
