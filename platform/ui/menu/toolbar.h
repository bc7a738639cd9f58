#pragma once
// CToolBar and CCeCommandBar: the framework's tool bar and the handheld's
// command bar, which also holds a menu bar loaded from a menu resource. The
// bar window is a tool bar control; bar styles (alignment, tips) are kept by
// the object.
#include "platform/ui/menu/command_bar.h"
#include "platform/ui/controls/common_control_wrappers.h"

inline constexpr plat::DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr plat::DWORD CBRS_FLYBY = 0x0020;
inline constexpr plat::DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr plat::DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr plat::DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr plat::DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr plat::DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr plat::DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr plat::DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
inline constexpr int AFX_IDW_TOOLBAR = 0xE800;
inline constexpr plat::UINT ID_SEPARATOR = 0;

// Button styles of SetButtonInfo / GetButtonStyle: the button style in the low
// word, its state in the high word with the enabled bit inverted (set = disabled).
inline constexpr plat::UINT TBBS_BUTTON = plat::TBSTYLE_BUTTON;
inline constexpr plat::UINT TBBS_SEPARATOR = plat::TBSTYLE_SEP;
inline constexpr plat::UINT TBBS_CHECKBOX = plat::TBSTYLE_CHECK;
inline constexpr plat::UINT TBBS_CHECKED = plat::TBSTATE_CHECKED << 16;
inline constexpr plat::UINT TBBS_DISABLED = plat::TBSTATE_ENABLED << 16;

class CToolBar : public CToolBarCtrl {
 public:
  // A bar along the parent's top (or bottom with CBRS_ALIGN_BOTTOM) edge, as wide as its client area.
  virtual bool Create(CWnd* parent, plat::DWORD style = plat::WS_CHILD | plat::WS_VISIBLE | CBRS_TOP,
                      plat::UINT id = AFX_IDW_TOOLBAR);
  virtual bool CreateEx(CWnd* parent, plat::DWORD ctrlStyle = plat::TBSTYLE_FLAT,
                        plat::DWORD style = plat::WS_CHILD | plat::WS_VISIBLE | CBRS_ALIGN_TOP,
                        plat::RECT borders = {}, plat::UINT id = AFX_IDW_TOOLBAR);
  CToolBarCtrl& GetToolBarCtrl() { return *this; }
  void SetBarStyle(plat::DWORD style) { m_barStyle = style; }
  plat::DWORD GetBarStyle() const { return m_barStyle; }
  // Sizes of every button and of the images in them.
  void SetSizes(plat::SIZE button, plat::SIZE image);
  // One button per id; ID_SEPARATOR makes a separator. Images go in order to the other buttons.
  bool SetButtons(const plat::UINT* ids, int count);
  void SetButtonInfo(int index, plat::UINT id, plat::UINT style, int image);
  void GetButtonInfo(int index, plat::UINT& id, plat::UINT& style, int& image) const;
  plat::UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, plat::UINT style);
  bool SetButtonText(int index, const wchar_t* text);
  plat::UINT GetItemID(int index) const;
  // Images of the buttons from a strip bitmap (not owned: it is read while painting).
  bool SetBitmap(plat::HBITMAP bitmap);

 protected:
  plat::DWORD m_barStyle = 0;
  plat::SIZE m_imageSize{16, 15};

 private:
  bool GetButtonAt(int index, plat::TBBUTTON* button) const;
};

class CCeCommandBar : public CToolBar {
 public:
  // The menu resource's items as buttons in front of the others; false when it cannot be loaded.
  bool InsertMenuBar(plat::UINT menuId, int button = 0);
  // The menu bar's menu (the bar owns it); null without one.
  plat::HMENU GetMenu() const { return plat::CommandBar_GetMenu(m_hWnd, 0); }
  // The close and help adornments of the handheld are never shown here.
  bool AddAdornments(plat::DWORD flags = 0) { return plat::CommandBar_AddAdornments(m_hWnd, flags, 0) != 0; }
  bool AddToolTips(plat::UINT count, const wchar_t* const* tips) { return plat::CommandBar_AddToolTips(m_hWnd, count, tips) != 0; }
  int Height() const { return plat::CommandBar_Height(m_hWnd); }
};
