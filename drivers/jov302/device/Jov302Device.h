#pragma once
// The device of the Jov302 library: the Cambridge 302 recorder and the CNv
// vario. Flights arrive as the recorder's own IGC files copied in blocks;
// waypoints travel as CUP text; the declaration is the task with the pilot
// and glider records. A CNv takes only the declaration.
#include <memory>

#include "drivers/framework/device/CommDevice.h"

namespace jov302 {
class CJov302Link;
}

class CJov302Device : public CCommDevice {
 public:
  CJov302Device();
  ~CJov302Device() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"Jov302/CNv"; }
  std::wstring GetBaudRates() override { return L"4800bps,9600bps,19200bps,38400bps,57600bps"; }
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

 private:
  jov302::CJov302Link& Link();
  // -21 on a CNv (which takes only the declaration), -9 when not identified.
  int Usable();

  std::unique_ptr<jov302::CJov302Link> m_link;
};
