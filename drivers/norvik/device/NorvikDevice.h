#pragma once
// The device of the Norvik library: recorders of the binary link (Colibri,
// LX20, LX5000, LX7000, Posigraph) on serial ports. Flights are listed from
// the recorder's directory and downloaded as memory images, kept raw beside
// the IGC file and converted to IGC. Waypoints travel with their routes in
// one memory image; the declaration is an image of its own.
#include <memory>
#include <string>

#include "drivers/framework/device/CommDevice.h"

class CCommLink;

class CNorvikDevice : public CCommDevice {
 public:
  CNorvikDevice();
  ~CNorvikDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"Colibri,LX20,LX5000,LX7000,Posigraph"; }
  std::wstring GetBaudRates() override { return L"38400bps,19200bps,9600bps,4800bps,2400bps"; }
  std::wstring GetAllowedChars() override { return L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ "; }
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
  void ReleaseLink() override;

  CCommLink& GetLink();

 private:
  void WriteRawImage(const std::wstring& extension);

  std::unique_ptr<CCommLink> m_link;
};
