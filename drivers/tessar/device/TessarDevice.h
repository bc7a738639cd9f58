#pragma once
// The device of the Tessar library: one brand's handheld GPS receivers on a
// serial port. Waypoints and routes travel as CUP text; the receivers keep no
// flights, so their tracks are offered as flights (listed and written as IGC).
#include <memory>

#include "drivers/framework/device/CommDevice.h"

namespace tessar {
class CTessarLink;
struct CTessarWaypoint;
}  // namespace tessar

class CTessarDevice : public CCommDevice {
 public:
  struct Settings {
    int usbBufSize = 102400;
    bool showWaypointNames = true;
    bool showUploadedTracks = false;
    int trackSplit = 0;
    int trackSplitSecs = 180;
    int comMaxSpeed = 57600;
  };

  CTessarDevice();
  ~CTessarDevice() override;

  std::wstring GetPorts() override { return L"COMx"; }
  std::wstring GetDescription() override { return L"Tessar"; }
  std::wstring GetBaudRates() override;
  std::wstring GetAllowedChars() override { return L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"; }
  std::wstring GetDeviceName() override;
  std::wstring GetSerialNumber() override;
  int GetCaps(int code) override;
  int Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) override;
  int Close() override;
  int ShutDown() override;
  int ReadFlightList(CFlightListTable& table) override;
  int ReadFlight(const std::wstring& flid, CStrm& out) override;
  int ReadWaypoints(CDrvWaypointSet& set) override;
  int WriteWaypoints(const CDrvWaypointSet& set) override;
  int ReadRoutes(CDrvWaypointSet& set) override;
  int WriteRoutes(const CDrvWaypointSet& set) override;
  int GetStatus() override;
  void SetProgress(DrvProgressCallback callback) override;
  void LoadSettings(CSettingsStore* store) override;
  void SaveSettings() override;
  void ReleaseLink() override;

  tessar::CTessarLink& GetLink();
  const Settings& GetSettings() const { return m_settings; }

 private:
  int ReadTracksOnce();

  std::unique_ptr<tessar::CTessarLink> m_link;
  bool m_tracksRead = false;
  Settings m_settings;
  CSettingsStore* m_store = nullptr;
};
