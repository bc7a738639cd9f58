/*
 * Shows recent navigation targets on three dialog buttons and colours them by whether the glider
 * would arrive above the ground. Attach binds the buttons to their windows and reads the normal
 * colour that Colour falls back on, so it comes first. Show and Colour both find their targets
 * through Entry, which keeps the names and colours on the same button.
 */
#include "dialogs/waypoint/RecentTargetButtons.h"

#include "app/ui/buttons/FlatButton.h"
#include "core/screen/TextFit.h"
#include "input/fix/GpsFix.h"
#include "platform/ui/window/window.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetData.h"

namespace {
constexpr plat::COLORREF kGreen = plat::RGB(0, 255, 0);
constexpr plat::COLORREF kYellow = plat::RGB(255, 255, 0);
}  // namespace

CRecentTargetButtons::CRecentTargetButtons() {
  for (auto& button : m_buttons) button = std::make_unique<CFlatButton>();
}

CRecentTargetButtons::~CRecentTargetButtons() = default;

void CRecentTargetButtons::Attach(CWnd* dialog) {
  for (int i = 0; i < 3; ++i) {
    m_buttons[i]->SubclassDlgItem(kRecentTargetButtonIds[i], dialog);
    m_buttons[i]->SetFlat(false, false);
  }
  // The first button's background stands for all three when a colour is taken back.
  m_buttons[0]->GetColor(CFlatButton::kBackNormal, m_default);
}

int CRecentTargetButtons::IndexOf(int buttonId) {
  for (int i = 0; i < 3; ++i)
    if (kRecentTargetButtonIds[i] == buttonId) return i;
  return -1;
}

CRecentTarget* CRecentTargetButtons::Entry(const CRecentTargets& recent, int buttonId) {
  const int index = IndexOf(buttonId);
  // Counts back from the last but one: with five entries the buttons take 3, 2 and 1, and entry 4
  // has no button. With fewer entries the index can fall below zero, so callers test for null.
  return index < 0 ? nullptr : recent.GetEntry(recent.GetCount() - 2 - index);
}

void CRecentTargetButtons::Show(const CRecentTargets& recent) {
  for (int i = 0; i < 3; ++i) {
    CFlatButton& button = *m_buttons[i];
    if (!button.m_hWnd) continue;
    const CRecentTarget* entry = Entry(recent, kRecentTargetButtonIds[i]);
    button.EnableWindow(entry != nullptr);
    if (entry)
      SetWindowTextFitted(button.m_hWnd, entry->GetDisplayName());
    else
      button.SetWindowText(L"");
  }
}

void CRecentTargetButtons::Colour(const CRecentTargets& recent, const CGpsFix* fix) {
  for (int i = 0; i < 3; ++i) {
    const CRecentTarget* entry = Entry(recent, kRecentTargetButtonIds[i]);
    // Starting from the default clears an earlier green or yellow when the entry or the fix is
    // missing.
    plat::COLORREF colour = m_default;
    if (entry && fix) {
      CTargetDataBase target;
      target.SetFrom(const_cast<CRecentTarget*>(entry), false);
      target.Update(*fix, true, false, false);
      // Green needs a positive arrival height; yellow means only the best-glide figure is
      // positive. Heights of -50 and 120 give yellow, -50 and -10 the default. Unset values are
      // ruled out before comparing.
      if (target.arrivalHeight != CTargetDataBase::kUnset && target.arrivalHeight > 0)
        colour = kGreen;
      else if (target.arrivalHeightBestGlide != CTargetDataBase::kUnset && target.arrivalHeightBestGlide > 0)
        colour = kYellow;
    }
    CFlatButton& button = *m_buttons[i];
    if (!button.m_hWnd) continue;
    for (int32_t index : {CFlatButton::kBackPressed, CFlatButton::kBackNormal, CFlatButton::kBackFocused})
      button.SetColor(index, colour, index == CFlatButton::kBackFocused);
  }
}
