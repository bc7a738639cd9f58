#pragma once
// The device of the Pelorin library: the Zander GP940 and GP941 flight
// computers on a serial port at 9600 bit/s. Flights are copied as the
// recorder's raw memory (".ZAN" files); waypoints travel with the routes;
// the declaration is the header texts and the task.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

class CSettingsStore;

namespace pelorin {
class CPelorinLink;
}

class CPelorinDevice : public CCommDevice {
 public:
  CPelorinDevice();
  ~CPelorinDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"Zander GP940/941"; }
  std::wstring GetBaudRates() override { return L"9600bps"; }
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override;
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override;
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int ReadWaypoints(CDrvWaypointSet& set) override;
  int WriteWaypoints(const CDrvWaypointSet& set) override;
  int ReadDecl(CDrvDeclaration& declaration) override;
  int WriteDecl(const CDrvDeclaration& declaration) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void LoadSettings(CSettingsStore* store) override;
  void SaveSettings() override;
  void ReleaseLink() override;

  pelorin::CPelorinLink& GetLink();

 private:
  std::unique_ptr<pelorin::CPelorinLink> m_link;
  CSettingsStore* m_store = nullptr;
  bool m_showAllLogs = false;
};
