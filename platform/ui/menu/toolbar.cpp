/*
 * Implements the tool bar by translating its own button descriptions into messages to the
 * underlying control, which holds the buttons. Callers name a button by position, but
 * TB_SETBUTTONINFO addresses it by command id, so the setters first fetch the button to learn its
 * id. The object itself keeps the bar style and the image size, and SetSizes has to precede
 * SetBitmap when the images are not of the default size.
 */
#include "platform/ui/menu/toolbar.h"

#include <algorithm>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/screen.h"

using namespace plat;

namespace {

// Scales 26 pixels at 96 dpi with integer division: 192 dpi gives 52, 120 dpi gives 32.
int DefaultBarHeight() { return 26 * GetScreenConfig().dpi / 96; }

}  // namespace

bool CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, TBSTYLE_FLAT, style, RECT{}, id); }

bool CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, RECT, UINT id) {
  if (!parent) return false;
  m_barStyle = style & 0xFFFF;
  RECT client;
  parent->GetClientRect(&client);
  const int height = DefaultBarHeight();
  const int top = (m_barStyle & CBRS_ALIGN_BOTTOM) ? client.bottom - height : 0;
  const RECT r{0, top, client.right, top + height};
  // Bar styles and control styles both use the low 16 bits, so the bar's are kept in m_barStyle
  // and replaced here by ctrlStyle; the window styles in the high half pass through.
  return CToolBarCtrl::Create((style & 0xFFFF0000u) | (ctrlStyle & 0xFFFF), r, parent, static_cast<int>(id));
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_imageSize = image;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(button.cx, button.cy));
}

bool CToolBar::SetButtons(const UINT* ids, int count) {
  while (GetButtonCount() > 0) DeleteButton(0);
  int image = 0;
  // Separators use up no image: ids 10, 0, 11 give images 0 and 1 to the two buttons. A null ids
  // just empties the bar, which succeeds only with a count of 0.
  for (int i = 0; ids && i < count; ++i) {
    TBBUTTON b;
    b.idCommand = static_cast<int>(ids[i]);
    if (ids[i] == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.iBitmap = image++;
    }
    if (!AddButtons(1, &b)) return false;
  }
  return ids != nullptr || count == 0;
}

bool CToolBar::GetButtonAt(int index, TBBUTTON* button) const { return GetButton(index, button); }

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTON b;
  if (!GetButtonAt(index, &b)) return;
  // The new id must be in place before the image is set, since that message finds the button by
  // it.
  SendMessage(TB_SETCMDID, static_cast<WPARAM>(index), static_cast<LPARAM>(id));
  SetButtonStyle(index, style);
  TBBUTTONINFO info;
  info.dwMask = TBIF_IMAGE;
  info.iImage = image;
  SendMessage(TB_SETBUTTONINFO, id, reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON b;
  if (!GetButtonAt(index, &b)) {
    id = 0;
    style = 0;
    image = -1;
    return;
  }
  id = static_cast<UINT>(b.idCommand);
  style = GetButtonStyle(index);
  image = b.iBitmap;
}

UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON b;
  if (!GetButtonAt(index, &b)) return 0;
  // The XOR turns the enabled bit into a disabled one, so an enabled plain button reads as 0, as
  // does a bad index.
  return (b.fsStyle | (static_cast<UINT>(b.fsState) << 16)) ^ TBBS_DISABLED;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  TBBUTTON b;
  if (!GetButtonAt(index, &b)) return;
  style ^= TBBS_DISABLED;
  TBBUTTONINFO info;
  info.dwMask = TBIF_STYLE | TBIF_STATE;
  info.fsStyle = static_cast<BYTE>(style & 0xFF);
  info.fsState = static_cast<BYTE>((style >> 16) & 0xFF);
  SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(&info));
}

bool CToolBar::SetButtonText(int index, const wchar_t* text) {
  TBBUTTON b;
  if (!GetButtonAt(index, &b)) return false;
  std::wstring copy = text ? text : L"";
  TBBUTTONINFO info;
  info.dwMask = TBIF_TEXT;
  info.pszText = copy.data();
  return SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(&info)) != 0;
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON b;
  return GetButtonAt(index, &b) ? static_cast<UINT>(b.idCommand) : 0;
}

bool CToolBar::SetBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) return false;
  TBADDBITMAP add{nullptr, reinterpret_cast<uintptr_t>(bitmap)};
  // A strip 80 wide with images 16 wide counts as 5; the inner limit avoids a division by zero.
  const int count = std::max<int>(1, bm.bmWidth / std::max<int>(1, m_imageSize.cx));
  return SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&add)) >= 0;
}

bool CCeCommandBar::InsertMenuBar(UINT menuId, int button) {
  return CommandBar_InsertMenubar(m_hWnd, nullptr, static_cast<int>(menuId), button) != 0;
}
