#pragma once
// An owner-drawn push button with a flat or 3-D look, six state colours, an
// optional icon per state, image alignment, an optional check-box mode and an
// optional popup menu (the menu grid, the go-to buttons, the cursor-info
// pages and every button that shows a state by colour).
#include <array>
#include <cstdint>

#include "platform/ui/controls/controls.h"

class CFlatButton : public CButton {
 public:
  enum ColourIndex : int32_t {
    kBackPressed = 0, kTextPressed = 1, kBackNormal = 2, kTextNormal = 3, kBackFocused = 4, kTextFocused = 5, kColourCount = 6
  };
  enum Align : uint8_t { kImageLeft = 0, kImageTop = 1, kImageRight = 2 };
  enum ImageIndex : int32_t { kImagePressed = 0, kImageNormal = 1, kImageDisabled = 2 };

  CFlatButton();
  ~CFlatButton() override;

  // Setters return 0 on success; with repaint the button is drawn again.
  int32_t SetFlat(bool flat, bool repaint = true);
  // 4 for an alignment above 2 (nothing changes).
  int32_t SetAlign(uint8_t align, bool repaint = true);
  uint8_t GetAlign() const { return m_align; }
  // Only in check-box mode.
  int32_t SetCheck(bool checked, bool repaint = true);
  bool GetCheck() const { return m_checked; }
  int32_t SetCheckBoxMode(bool on, bool repaint = true);
  bool GetCheckBoxMode() const { return m_checkBoxMode; }
  int32_t SetDrawBorder(bool draw, bool repaint = true);
  // 3 for an index above 5 (nothing changes).
  int32_t SetColor(int32_t index, plat::COLORREF colour, bool repaint = true);
  int32_t GetColor(int32_t index, plat::COLORREF& colour) const;
  // Icons of the pressed, normal and disabled states from the program's
  // resources at a size (0: their own); an id of 0 or an icon that cannot be
  // loaded leaves its entry empty.
  int32_t SetIcon(int32_t pressedId, int32_t size, int32_t normalId = 0, int32_t disabledId = 0, bool repaint = true);
  int32_t SetImageSize(int32_t width, int32_t height, bool repaint = true);
  // The loaded icon's size in the normal state; 0 x 0 without one.
  plat::SIZE GetIconSize() const;
  // 1 when the menu resource cannot be loaded; id 0 removes the menu.
  int32_t SetMenu(int32_t menuId, plat::HWND owner, bool repaint = true);
  plat::HMENU GetMenu() const { return m_menu; }
  bool IsDefaultButton() const { return m_default; }
  plat::COLORREF GetLastBackground() const { return m_lastBackground; }

  void DrawItem(plat::DRAWITEMSTRUCT* di) override;

 protected:
  void PreSubclassWindow() override;
  plat::LRESULT DefWindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  virtual void DrawBorder(plat::HDC dc, plat::RECT& rect);
  virtual void DrawBackground(plat::HDC dc, const plat::RECT& rect);
  void OnLButtonDown(plat::UINT flags, CPoint point);
  void OnClicked();
  void OnEnable(bool enabled);
  DECLARE_MESSAGE_MAP()

 private:
  struct Image {
    plat::HICON icon = nullptr;
    int32_t width = 0;
    int32_t height = 0;
  };
  void Changed(bool repaint);
  void FreeImages();
  const Image& ImageForState() const;
  // Where the image goes and what is left for the text.
  void PlaceImage(const plat::RECT& item, const Image& image, bool hasText, plat::POINT& at, plat::RECT& text) const;
  void DrawImage(plat::HDC dc, const Image& image, plat::POINT at);
  void DrawLabel(plat::HDC dc, plat::RECT text);

  bool m_flat = true;
  bool m_pressed = false;
  bool m_focused = false;
  bool m_disabled = false;
  bool m_default = false;
  bool m_checkBoxMode = false;
  uint8_t m_align = kImageLeft;
  bool m_drawBorder = true;
  std::array<plat::COLORREF, kColourCount> m_colours{};
  plat::HMENU m_menu = nullptr;
  plat::HWND m_menuOwner = nullptr;
  bool m_menuShown = false;
  std::array<Image, 3> m_images{};
  bool m_checked = false;
  int32_t m_type = 0;
  plat::COLORREF m_lastBackground = 0xFFFFFF;
  int32_t m_imageWidth = 0;
  int32_t m_imageHeight = 0;
};

// Flat with the colours of the dialogs' toggle buttons: green when pressed.
void SetToggleButtonColors(CFlatButton& button);
