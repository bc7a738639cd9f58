#pragma once
// A button that shows a line width and drops down the list of widths from the
// minimum to the maximum. It tells its parent (wParam the width, lParam its id):
// WM_THICKNESS_CHANGED while the choice moves, OPENED and CLOSED around the
// list, ACCEPTED or CANCELLED at its end.
#include <cstdint>

#include "app/ui/buttons/PickerButton.h"

inline constexpr plat::UINT WM_THICKNESS_CHANGED = plat::WM_USER + 2001;
inline constexpr plat::UINT WM_THICKNESS_OPENED = plat::WM_USER + 2002;
inline constexpr plat::UINT WM_THICKNESS_CLOSED = plat::WM_USER + 2003;
inline constexpr plat::UINT WM_THICKNESS_ACCEPTED = plat::WM_USER + 2004;
inline constexpr plat::UINT WM_THICKNESS_CANCELLED = plat::WM_USER + 2005;

class CThicknessPicker : public CPickerButton {
 public:
  CThicknessPicker();
  // Clamps the width into the new range.
  void SetRange(uint32_t minimum, uint32_t maximum);
  // The previous width; the new one is clamped into the range.
  uint32_t SetThickness(uint32_t width);
  uint32_t GetThickness() const { return m_value; }
  void DrawItem(plat::DRAWITEMSTRUCT* di) override;

 protected:
  void OnClicked() { Toggle(); }
  plat::WPARAM PickerValue() const override { return m_value; }
  void SetPickerValue(plat::WPARAM value) override { SetThickness(static_cast<uint32_t>(value)); }
  void OpenPicker() override;
  bool TracksSelection() const override { return m_track; }
  bool TellsChangeOnAccept() const override { return true; }
  void PaintPopup(plat::HWND popup) override;
  void PopupPointAt(plat::HWND popup, plat::POINT at) override;
  void PopupKey(plat::HWND popup, plat::UINT vk) override;
  plat::WPARAM PopupValue() const override { return m_value; }
  DECLARE_MESSAGE_MAP()

 private:
  friend struct ThicknessList;
  uint32_t m_value = 1;
  uint32_t m_min = 1;
  uint32_t m_max = 8;
  bool m_track = true;
};

// The line sample of a width: a black bar of that many pixels across r, 3 pixels in.
void DrawThicknessSample(plat::HDC dc, const plat::RECT& r, uint32_t width);
