#pragma once
// The device of the Brixa library: EW Avionics A, B and C barographs on a
// serial port, driven through their terminal menu. Flights are the
// recorder's traces, downloaded as printed listings and written as IGC.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

class CBrixaLink;

class CBrixaDevice : public CCommDevice {
 public:
  CBrixaDevice();
  ~CBrixaDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"EW Avionics A,B,C Flight Recorder"; }
  std::wstring GetBaudRates() override { return L"9600bps"; }
  std::wstring GetAllowedChars() override { return L""; }
  std::wstring GetDeviceName() override { return L"EW-A/B/C"; }
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override { return code == kCapDeleteAllFlights ? 1 : kDrvNoCaps; }
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int DeleteAllFlights() override;
  int ShutDown() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void LoadSettings(CSettingsStore* store) override;
  void ReleaseLink() override;

  CBrixaLink& GetLink();

 private:
  std::unique_ptr<CBrixaLink> m_link;
  int m_lineTimeout = 20000;
  bool m_newHeader = false;
};
