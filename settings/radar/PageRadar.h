#pragma once
// The "Radar" page: the traffic display (zoom, labels, track tails, colours
// below, inside and above the own altitude band), the traffic warnings, the
// traffic device's competition, stealth and no-track modes (sent to it as
// "PFLAC" sentences, only while no flight is logged and only those it has
// reported), and the FANET group with its set-up dialog.
#include <array>
#include <memory>
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CColourPicker;
class CMapPage;
class CUnitConverter;

class CPageKestra : public CSettingsPage {
 public:
  CPageKestra(CSettings& settings, CUnitConverter& units);
  ~CPageKestra() override;
  bool OnInitDialogBody() override;
  void Act() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnFanetSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void FillDeviceChecks();
  void SendDeviceModes();

  CUnitConverter& m_units;
  CMapPage* m_page = nullptr;
  std::array<std::unique_ptr<CColourPicker>, 3> m_colours;
  int m_zoomIndex = -1;
  bool m_zoomNegative = false;
  double m_zoomShown = 0;
  std::wstring m_lostSecs;
  std::wstring m_trackSecs;
  int m_infoAlerts = 0;
  int m_audio = 0;
  int m_labels = 0;
  int m_relative = 0;
  int m_fillIndex = -1;
  int m_tracks = 0;
  std::array<int, 3> m_device{};  // competition, stealth, no track
  int m_fanet = 0;
  int m_configure = 0;
};

void RegisterRadarTemplates();
