#pragma once
// The device of the Qel library: the Nano logger and the S-series varios,
// over a serial line in "$PLXVC" sentences or as the Nano's storage card.
// Flights and the declaration both ways; the bus devices' firmware update
// through Flash.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

namespace qel {
class CCommLink;
}

class CQelDevice : public CCommDevice {
 public:
  CQelDevice();
  ~CQelDevice() override;

  std::wstring GetPorts() override { return L"FILEx,COMx"; }
  std::wstring GetDescription() override { return L"NORVIK - Nano, Sxxx varios"; }
  std::wstring GetBaudRates() override;
  std::wstring GetAllowedChars() override { return L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ "; }
  std::wstring GetDeviceName() override;
  std::wstring GetSerialNumber() override;
  int GetCaps(int) override { return kDrvNoCaps; }
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int ReadDecl(CDrvDeclaration& declaration) override;
  int WriteDecl(const CDrvDeclaration& declaration) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  int Flash(const std::wstring& file, const std::wstring& portText) override;
  void ReleaseLink() override;

 private:
  qel::CCommLink& Link();

  std::unique_ptr<qel::CCommLink> m_link;
};
