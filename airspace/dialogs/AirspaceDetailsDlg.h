#pragma once
// "asview": one airspace or NOTAM of an enumeration in detail: a small map
// of it, its list entry boxed, its activity and, for a NOTAM, its full text;
// the pilot pauses its warnings ("Always", "Today", "X min") or enables them
// again, and "Edit" opens the airspace edit dialog (not for a NOTAM).
// DoModal returns 1 ("Close"); the caller then repaints its list.
#include <cstdint>

#include "airspace/dialogs/AirspaceListStyle.h"
#include "airspace/dialogs/ScrollListButton.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "mapscreen/minimap/MiniMapCtrl.h"
#include "platform/ui/controls/controls.h"

class CAirspaceEnum;
class CAirspaceItem;

inline constexpr int kAdMap = 1360, kAdList = 1361, kAdScroll = 1365;
inline constexpr int kAdAlways = 1177, kAdToday = 1176, kAdMinutes = 1179, kAdEnable = 1178;
inline constexpr int kAdEditCommand = 30360;

// The item's details; the window text holds the lines drawn, for the script.
class CAirspaceDetailsList : public CScrollListButton {
 public:
  void SetItem(CAirspaceItem* item) { m_item = item; }
  CAirspaceListStyle& Style() { return m_style; }

 protected:
  int DrawContent(plat::HDC dc, plat::RECT rect) override;

 private:
  CAirspaceItem* m_item = nullptr;
  CAirspaceListStyle m_style;
};

// The item on the small map, over terrain, names and waypoints while it is
// small enough; no other airspace is drawn.
class CAirspaceMapCtrl : public CMiniMapCtrl {
 public:
  CAirspaceMapCtrl() { SetLayers(false, true); }
  void SetItem(CAirspaceItem* item) { m_item = item; }

 protected:
  bool DrawsLayers() const override;
  CItfBase* GetShownObject() override;
  bool GetShownBounds(CItfBase* object, double box[4], double& margin) override;
  void ReleaseShownObject(CItfBase*) override {}
  bool HasShownObject() override { return m_item != nullptr; }
  void DrawShownObject(CCanvas& canvas) override;
  void DrawOverlay(CCanvas&) override {}
  CTargetDataBase* MakeTargetRecord() override { return nullptr; }

 private:
  CAirspaceItem* m_item = nullptr;
};

class CAirspaceDetailsDlg : public CVtxDialog {
 public:
  CAirspaceDetailsDlg(CWnd* parent, CAirspaceEnum* airspaces, int index);
  ~CAirspaceDetailsDlg() override;

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void Pause(int64_t value);
  void Edit();
  void Refresh();
  void UpdateEnable();

  CAirspaceMapCtrl m_map;
  CAirspaceDetailsList m_list;
  CScrollBar m_bar;
  CAirspaceItem* m_item = nullptr;
  CAirspaceEnum* m_enum;
  int m_index;
};

// The warning-pause minutes of the settings ("AsWarnMinutesOff").
int WarningPauseMinutes();
void RegisterAirspaceDetailsTemplates();
