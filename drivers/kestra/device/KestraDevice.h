#pragma once
// The device of the Kestra library: the traffic and collision-warning device
// with its flight recorder, on a serial port (flights and declaration) or as
// its configuration file on a storage card (declaration only).
#include <memory>

#include "drivers/framework/device/CommDevice.h"

class CKestraLink;

class CKestraDevice : public CCommDevice {
 public:
  CKestraDevice();
  ~CKestraDevice() override;

  std::wstring GetPorts() override { return L"FILEx,COMx"; }
  std::wstring GetDescription() override { return L"Kestra"; }
  std::wstring GetBaudRates() override;
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override;
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override { return code == kCapDeleteAllFlights ? 0 : kDrvNoCaps; }
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int ReadDecl(CDrvDeclaration& declaration) override;
  int WriteDecl(const CDrvDeclaration& declaration) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void ReleaseLink() override;

  CKestraLink& GetLink();

 private:
  std::unique_ptr<CKestraLink> m_link;
};
