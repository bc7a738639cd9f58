#pragma once
// The device of the Marlo library: the EW microRecorder, reached as a storage
// folder or over a serial port. It offers the declaration only: read from
// and written into the recorder's user text.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

class CMarloLink;

class CMarloDevice : public CCommDevice {
 public:
  CMarloDevice();
  ~CMarloDevice() override;

  std::wstring GetPorts() override { return L"FILEx,COMx"; }
  std::wstring GetDescription() override { return L"EW Avionics microRecorder"; }
  std::wstring GetBaudRates() override { return L"38400bps,57600bps,19200bps,9600bps,4800bps,FILE"; }
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override;
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override { return code == kCapDeleteAllFlights ? 1 : kDrvNoCaps; }
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int ReadDecl(CDrvDeclaration& declaration) override;
  int WriteDecl(const CDrvDeclaration& declaration) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void ReleaseLink() override;

  CMarloLink& GetLink();

 private:
  std::unique_ptr<CMarloLink> m_link;
};
