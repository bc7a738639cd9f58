#pragma once
// The cursor-info airspace page: the airspaces and NOTAMs at the map's
// cursor (with "Show inactive" also the inactive ones of the cursor's box),
// "n/count" of the selection, the "View" button's menu of what a row shows,
// the buttons that pause the warnings of the selected airspaces (always,
// today, the configured minutes) or end the pause, and the "View" soft key
// with the selected airspace's details.
#include <cstdint>
#include <memory>

#include "airspace/dialogs/AirspaceListCtrl.h"
#include "dialogs/app/cursor/CIPage.h"

class CFlatButton;

inline constexpr int32_t kCiAirspaceMenuBar = 259;
inline constexpr int32_t kCiStyleMenu = 276;
inline constexpr int kCiShowInactiveId = 1071;
inline constexpr int kCiCountId = 1261;
inline constexpr int kCiStyleButtonId = 1083;
inline constexpr int kCiPauseAlwaysId = 1177;
inline constexpr int kCiPauseTodayId = 1176;
inline constexpr int kCiPauseMinutesId = 1179;
inline constexpr int kCiEnableId = 1178;
inline constexpr int kCiViewCommand = 30295;
// The style menu's commands and the row parts they switch.
struct SCiStyleItem {
  int command;
  const wchar_t* text;
  int bit;
};
inline constexpr SCiStyleItem kCiStyleItems[5] = {{32117, L"Frequency", 8},
                                                  {32086, L"Information", 1},
                                                  {32087, L"Distance", 4},
                                                  {32088, L"Status", 2},
                                                  {32778, L"Remarks", 16}};

class CCIPageAirspace : public CCIPage {
 public:
  CCIPageAirspace();
  ~CCIPageAirspace() override;
  int32_t Kind() const override { return kCiAirspaces; }
  int32_t MenuBar() const override { return kCiAirspaceMenuBar; }
  CAirspaceListCtrl& List() { return m_list; }

  bool OnInitDialogBody() override;

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;

 private:
  void Fill();
  void UpdateCount();
  void UpdateChecks();
  void ToggleStyle(int bit);
  void View();

  std::unique_ptr<CFlatButton> m_style;
  CAirspaceListCtrl m_list;
};
