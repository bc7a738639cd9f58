#pragma once
// The cursor-info airspace page: the airspaces and NOTAMs at the map's
// cursor (with "Show inactive" also the inactive ones of the cursor's box),
// "n/count" of the selection, and the buttons that pause the warnings of the
// selected airspaces (always, today, the configured minutes) or end the pause.
#include <cstdint>
#include <memory>

#include "app/ui/lists/VtxListCtrl.h"
#include "dialogs/app/cursor/CIPage.h"

class CAirspaceEnum;

inline constexpr int32_t kCiAirspaceMenuBar = 259;
inline constexpr int kCiShowInactiveId = 1071;
inline constexpr int kCiCountId = 1261;
inline constexpr int kCiPauseAlwaysId = 1177;
inline constexpr int kCiPauseTodayId = 1176;
inline constexpr int kCiPauseMinutesId = 1179;
inline constexpr int kCiEnableId = 1178;
inline constexpr int kCiViewCommand = 30295;

class CCIPageAirspace : public CCIPage {
 public:
  CCIPageAirspace();
  ~CCIPageAirspace() override;
  int32_t Kind() const override { return kCiAirspaces; }
  int32_t MenuBar() const override { return kCiAirspaceMenuBar; }
  int GetCount() const;

  bool OnInitDialogBody() override;

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;

 private:
  void Fill();
  void UpdateCount();
  void PauseSelected(int64_t value);

  CVtxListCtrl m_list;
  CAirspaceEnum* m_shown = nullptr;  // referenced
};
