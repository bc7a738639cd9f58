#pragma once
// The device of the Dolvin library: the EW Avionics D recorder on a serial
// port. Flights are its traces, downloaded by XMODEM and written as IGC; the
// declaration holds six points and the pilot data.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

class CDolvinLink;
class CSettingsStore;

class CDolvinDevice : public CCommDevice {
 public:
  CDolvinDevice();
  ~CDolvinDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"EW Avionics D Flight Recorder"; }
  std::wstring GetBaudRates() override { return L"9600bps"; }
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override { return L"EW-D"; }
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override { return code == kCapDeleteAllFlights ? 1 : kDrvNoCaps; }
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int DeleteAllFlights() override;
  int ShutDown() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int ReadDecl(CDrvDeclaration& declaration) override;
  int WriteDecl(const CDrvDeclaration& declaration) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void LoadSettings(CSettingsStore* store) override;
  void SaveSettings() override;
  void ReleaseLink() override;

  CDolvinLink& GetLink();

 private:
  std::unique_ptr<CDolvinLink> m_link;
  CSettingsStore* m_store = nullptr;
  int m_setClock = 0;
};
