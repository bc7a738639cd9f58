#pragma once
// The device of the Quorra library: the NT Easy flight recorder on a serial
// line at 57600 bit/s. Its tracks as IGC text; no waypoints, routes or
// declaration.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

namespace quorra {
class CCommLink;
}

class CQuorraDevice : public CCommDevice {
 public:
  CQuorraDevice();
  ~CQuorraDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"NT Easy Flight Recorder "; }
  std::wstring GetBaudRates() override { return L"57600bps"; }
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override;
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override { return code == kCapDeleteAllFlights ? 0 : kDrvNoCaps; }
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void ReleaseLink() override;

 private:
  quorra::CCommLink& Link();

  std::unique_ptr<quorra::CCommLink> m_link;
};
