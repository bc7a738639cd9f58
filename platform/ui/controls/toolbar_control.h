#pragma once
#include <string>
#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_base.h"

namespace plat::ctl {

// Toolbar of text and image buttons laid out left to right; a tap sends
// WM_COMMAND to the parent. As a command bar it may hold a menu bar whose
// items are buttons (see command_bar.h).
class ToolbarControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  ~ToolbarControl() override;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  struct Button {
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    std::wstring text;
    int width = 0;  // 0: measured from the text
    uintptr_t data = 0;
    int image = -2;
    int menuItem = -1;  // position of its item in the menu bar's menu, -1 for a plain button
  };
  const std::vector<Button>& Buttons() const { return m_buttons; }
  RECT ButtonRect(int index) const;
  // All buttons' rectangles in one pass: a width may need the text measured.
  std::vector<RECT> ButtonRects() const;
  int IndexOf(int command) const;
  // A tap on the button of that index as the stylus does it.
  void Press(int index);
  void SetToolTips(std::vector<std::wstring> tips) { m_tips = std::move(tips); }
  const std::vector<std::wstring>& ToolTips() const { return m_tips; }

 private:
  struct Strip {
    HBITMAP bitmap = nullptr;
    int count = 0;
    bool owned = false;
  };
  int ButtonWidth(const Button& b) const;
  bool Insert(int index, const TBBUTTON& button);
  bool InsertMenu(int index, HMENU menu);
  // Copies the menu items' checked and greyed states to their buttons.
  void SyncMenuStates();
  void OpenMenu(int index);
  int AddBitmap(int count, const void* add);
  void DrawImage(HDC dc, int image, int x, int y, bool enabled) const;
  SIZE ImageSize() const;
  LRESULT SetButtonInfo(int index, const TBBUTTONINFO& info);
  LRESULT GetButtonInfo(int index, TBBUTTONINFO& info) const;
  std::vector<Button> m_buttons;
  SIZE m_buttonSize{0, 0};
  SIZE m_bitmapSize{16, 15};
  int m_pressed = -1;
  HMENU m_menu = nullptr;
  HIMAGELIST m_images = nullptr;
  std::vector<Strip> m_strips;
  std::vector<std::wstring> m_tips;
};

}  // namespace plat::ctl
