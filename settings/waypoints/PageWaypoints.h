#pragma once
// The "Waypoints" page of the map page being edited: whether waypoints show,
// decluttering, the most symbols drawn, and per waypoint style the zoom up to
// which it shows and its two labels; for the whole program the order of the
// previous/next cursor and choosing waypoints by code. A style's edits are
// kept when another style is chosen; the style shown last is shown again the
// next time the page opens.
#include <string>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CMapPage;

class CPageWaypoints : public CSettingsPage {
 public:
  explicit CPageWaypoints(CSettings& settings);
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnStyleChanged();
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void FillPage();
  void ShowStyle();
  void StoreStyle();

  CMapPage* m_page = nullptr;
  int m_styleIndex = -1;
  int m_shownStyle = 0;
  int m_zoomIndex = -1;
  int m_label1Index = -1;
  int m_lengthIndex = -1;
  int m_label2Index = -1;
  int m_colour1 = 0;
  int m_colour2 = 0;
  int m_singleLine = 0;
  int m_byCode = 0;
  int m_show = 0;
  int m_declutterLandables = 0;
  int m_declutterOthers = 0;
  std::wstring m_maxVisible;
  int m_sortIndex = -1;
};

void RegisterWaypointsTemplates();
