#pragma once
// The device of the Jov library: the GPS-NAV recorders (models 10, 20 and
// 25) on a serial port at 4800 bit/s. Flights are read as download images and
// written as IGC with the image inside; waypoints travel with the tasks; the
// declaration names one of the stored tasks.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

namespace jov {
class CJovLink;
}

class CJovDevice : public CCommDevice {
 public:
  CJovDevice();
  ~CJovDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"Cambridge GPS-NAV (Model 10,20 & 25)"; }
  std::wstring GetBaudRates() override { return L"4800bps"; }
  std::wstring GetAllowedChars() override { return L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ "; }
  std::wstring GetDeviceName() override { return L"GPS-NAV"; }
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
  void ReleaseLink() override;

  jov::CJovLink& GetLink();

 private:
  std::unique_ptr<jov::CJovLink> m_link;
};
