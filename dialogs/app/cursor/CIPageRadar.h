#pragma once
// The cursor-info traffic page: the traffic targets, nearest the map's
// cursor first, the recent traffic targets, and "Add/Edit" (the buddy dialog
// for a target with a stable id).
#include "dialogs/app/cursor/CIPage.h"
#include "dialogs/app/cursor/RadarListCtrl.h"

inline constexpr int32_t kCiRadarMenuBar = 186;
inline constexpr int kCiAddEditCommand = 30296;

class CCIPageRadar : public CCIRecentPage {
 public:
  CCIPageRadar();
  int32_t Kind() const override { return kCiTraffic; }
  int32_t MenuBar() const override { return kCiRadarMenuBar; }
  CFixListener* Listener() override { return &m_list; }
  CRadarListCtrl& List() { return m_list; }

  bool OnInitDialogBody() override;
  void OnOK() override;

 protected:
  CRecentTargets& Recent() const override;
  CTargetPoint* ListSelection() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void AddEdit();

  CRadarListCtrl m_list;
};
