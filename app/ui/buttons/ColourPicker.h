#pragma once
// A button that shows a colour and drops down a palette of 40 named colours,
// with an optional row for the default colour above the cells and a row that
// keeps the colour below them. CLR_DEFAULT means no colour: the button shows
// its face and no text.
#include <cstdint>
#include <string>

#include "app/ui/buttons/PickerButton.h"

class CDataExchange;

inline constexpr plat::COLORREF CLR_DEFAULT = 0xFF000000;
inline constexpr plat::UINT WM_COLOUR_CHANGED = plat::WM_USER + 1001;
inline constexpr plat::UINT WM_COLOUR_OPENED = plat::WM_USER + 1002;
inline constexpr plat::UINT WM_COLOUR_CLOSED = plat::WM_USER + 1003;
inline constexpr plat::UINT WM_COLOUR_ACCEPTED = plat::WM_USER + 1004;
inline constexpr plat::UINT WM_COLOUR_CANCELLED = plat::WM_USER + 1005;

struct PaletteColour {
  const wchar_t* name;
  plat::COLORREF colour;
};
inline constexpr int kPaletteColours = 40;
inline constexpr int kPaletteColumns = 8;
const PaletteColour* ColourPalette();
// The palette's (translated) name of a colour, else "#RRGGBB"; empty for CLR_DEFAULT.
std::wstring ColourName(plat::COLORREF colour);

class CColourPicker : public CPickerButton {
 public:
  // What the picked colour sets: the text or the background.
  enum SelectionMode : int32_t { kPickText = 1, kPickBackground = 2 };

  CColourPicker();
  plat::COLORREF GetColour() const { return m_mode == kPickText ? m_text : m_background; }
  void SetColour(plat::COLORREF colour);
  void SetBkColour(plat::COLORREF colour);
  void SetTextColour(plat::COLORREF colour);
  void SetSelectionMode(int32_t mode) { m_mode = mode; }
  void SetTrackSelection(bool track) { m_track = track; }
  void SetDefaultText(const wchar_t* text) { m_defaultText = text ? text : L""; }
  void SetCustomText(const wchar_t* text) { m_customText = text ? text : L""; }
  void DrawItem(plat::DRAWITEMSTRUCT* di) override;

 protected:
  void OnClicked() { Toggle(); }
  plat::WPARAM PickerValue() const override { return GetColour(); }
  void SetPickerValue(plat::WPARAM value) override { SetColour(static_cast<plat::COLORREF>(value)); }
  void OpenPicker() override;
  bool TracksSelection() const override { return m_track; }
  void PaintPopup(plat::HWND popup) override;
  void PopupPointAt(plat::HWND popup, plat::POINT at) override;
  void PopupKey(plat::HWND popup, plat::UINT vk) override;
  plat::WPARAM PopupValue() const override { return m_pending; }
  DECLARE_MESSAGE_MAP()

 private:
  friend struct PaletteWindow;
  plat::COLORREF m_background;
  plat::COLORREF m_text;
  int32_t m_mode = kPickBackground;
  bool m_track = false;
  std::wstring m_defaultText;
  std::wstring m_customText;
  // The palette while open: the selected place (-1 default row, 0..39 cells,
  // 40 the keeping row), the place chosen at opening and the colour it will give.
  int m_current = -1;
  int m_initial = -1;
  plat::COLORREF m_pending = CLR_DEFAULT;
};

void DDX_ColourPicker(CDataExchange* dx, int id, plat::COLORREF& colour);
