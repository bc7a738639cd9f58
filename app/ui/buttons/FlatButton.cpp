/*
 * Draws a button entirely from its own state and keeps the dialog's default-button handling
 * working although the control is owner-drawn. PreSubclassWindow reads the original button type
 * and then replaces it with BS_OWNERDRAW; DefWindowProc keeps that type in place afterwards. The
 * setters store a value and redraw through Changed. DrawItem first turns the item state into
 * m_pressed, m_focused and m_disabled, which the helpers read, then draws background, border,
 * image and label in that order. Clicks toggle the check state or show the menu.
 */
#include "app/ui/buttons/FlatButton.h"

#include <algorithm>
#include <string>

#include "app/ui/shell/Gesture.h"
#include "app/ui/shell/UiHost.h"
#include "core/screen/IconBitmap.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/window.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CFlatButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_ENABLE()
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

// Pixels between the image or text and the button's edge; doubled between an image and the text to
// its right.
constexpr int kMargin = 6;
constexpr DWORD kCheckBoxBit = 0x2;
constexpr int kMaxText = 256;

}  // namespace

CFlatButton::CFlatButton() {
  // Even indices are backgrounds and odd ones texts, as in ColourIndex, so each pair starts out as
  // the system's button colours.
  for (int i = 0; i < kColourCount; ++i) m_colours[static_cast<size_t>(i)] = GetSysColor(i % 2 == 0 ? COLOR_BTNFACE : COLOR_BTNTEXT);
}

CFlatButton::~CFlatButton() {
  if (m_menu) DestroyMenu(m_menu);
  FreeImages();
}

// Clears each entry as well as destroying its icon, so that SetIcon can fill the array again and
// no handle is destroyed twice.
void CFlatButton::FreeImages() {
  for (Image& image : m_images) {
    if (image.icon) DestroyIcon(image.icon);
    image = Image{};
  }
}

int32_t CFlatButton::SetIcon(int32_t pressedId, int32_t size, int32_t normalId, int32_t disabledId, bool repaint) {
  FreeImages();
  // Reorders the arguments to match ImageIndex, since the position in this array is the index into
  // m_images.
  const int32_t ids[] = {pressedId, normalId, disabledId};
  for (size_t i = 0; i < m_images.size(); ++i) {
    if (ids[i] <= 0) continue;
    auto icon = static_cast<HICON>(LoadImage(ProgramResources(), ids[i], IMAGE_ICON, size, size, 0));
    if (icon == nullptr) continue;
    ICONINFO info;
    BITMAP bitmap{};
    if (GetIconInfo(icon, &info)) {
      GetObject(reinterpret_cast<HGDIOBJ>(info.hbmColor), sizeof bitmap, &bitmap);
      // GetIconInfo hands out new bitmaps that the caller must delete. The colour bitmap is null
      // for a black-and-white icon, hence the test.
      for (HBITMAP b : {info.hbmColor, info.hbmMask}) {
        if (b) DeleteObject(reinterpret_cast<HGDIOBJ>(b));
      }
    }
    m_images[i] = Image{icon, bitmap.bmWidth, bitmap.bmHeight};
  }
  Changed(repaint);
  return 0;
}

void CFlatButton::Changed(bool repaint) {
  if (repaint && m_hWnd) Invalidate();
}

int32_t CFlatButton::SetFlat(bool flat, bool repaint) {
  m_flat = flat;
  Changed(repaint);
  return 0;
}

int32_t CFlatButton::SetAlign(uint8_t align, bool repaint) {
  if (align > kImageRight) return 4;
  m_align = align;
  Changed(repaint);
  return 0;
}

int32_t CFlatButton::SetCheck(bool checked, bool repaint) {
  // Outside check-box mode the call changes nothing and still returns 0.
  if (m_checkBoxMode) {
    m_checked = checked;
    Changed(repaint);
  }
  return 0;
}

int32_t CFlatButton::SetCheckBoxMode(bool on, bool repaint) {
  m_checkBoxMode = on;
  Changed(repaint);
  return 0;
}

int32_t CFlatButton::SetDrawBorder(bool draw, bool repaint) {
  m_drawBorder = draw;
  Changed(repaint);
  return 0;
}

int32_t CFlatButton::SetColor(int32_t index, COLORREF colour, bool repaint) {
  if (index < 0 || index >= kColourCount) return 3;
  m_colours[static_cast<size_t>(index)] = colour;
  Changed(repaint);
  return 0;
}

int32_t CFlatButton::GetColor(int32_t index, COLORREF& colour) const {
  if (index < 0 || index >= kColourCount) return 3;
  colour = m_colours[static_cast<size_t>(index)];
  return 0;
}

SIZE CFlatButton::GetIconSize() const {
  // The pressed icon stands in for a missing normal one, as in ImageForState.
  const Image& image = m_images[kImageNormal].icon ? m_images[kImageNormal] : m_images[kImagePressed];
  return image.icon ? SIZE{image.width, image.height} : SIZE{0, 0};
}

int32_t CFlatButton::SetImageSize(int32_t width, int32_t height, bool repaint) {
  m_imageWidth = width;
  m_imageHeight = height;
  Changed(repaint);
  return 0;
}

int32_t CFlatButton::SetMenu(int32_t menuId, HWND owner, bool repaint) {
  // The old menu goes before the new one is loaded, so after a failed load the button has no menu
  // and its clicks show none.
  if (m_menu) DestroyMenu(m_menu);
  m_menu = nullptr;
  m_menuOwner = owner;
  int32_t result = 0;
  if (menuId != 0) {
    m_menu = LoadMenu(menuId);
    if (m_menu == nullptr) result = 1;
  }
  Changed(repaint);
  return result;
}

// The style has to be read before ModifyStyle, which overwrites the type bits. Types 2 and 3, the
// plain and automatic check boxes, have the check-box bit set; push buttons, 0 and 1, do not.
void CFlatButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  const DWORD style = GetStyle();
  m_type = static_cast<int32_t>(style & BS_TYPEMASK);
  m_checkBoxMode = (style & kCheckBoxBit) != 0;
  if (m_type == static_cast<int32_t>(BS_DEFPUSHBUTTON)) {
    m_default = true;
    m_type = 0;
  }
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

LRESULT CFlatButton::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Dialogs move the default button by sending a new button type, which would replace
    // BS_OWNERDRAW and end the custom drawing. The default state is noted in m_default and the
    // type is swapped back, while the other style bits pass through.
    case BM_SETSTYLE: {
      const DWORD type = static_cast<DWORD>(wParam) & BS_TYPEMASK;
      if (type == BS_DEFPUSHBUTTON) m_default = true;
      if (type == BS_PUSHBUTTON) m_default = false;
      return CButton::DefWindowProc(msg, (static_cast<DWORD>(wParam) & ~BS_TYPEMASK) | BS_OWNERDRAW, lParam);
    }
    case WM_GETDLGCODE:
      // Dialogs ask with this message which button is the default one; the owner-draw type no
      // longer tells them, so m_default answers.
      return CButton::DefWindowProc(msg, wParam, lParam) | (m_default ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
    // Treats the second press of a quick pair as an ordinary press, so that fast clicking is not
    // lost.
    case WM_LBUTTONDBLCLK: msg = WM_LBUTTONDOWN; break;
    default: break;
  }
  return CButton::DefWindowProc(msg, wParam, lParam);
}

void CFlatButton::OnLButtonDown(UINT, CPoint point) {
  // The pressed state is set before the hold is tested, and the normal button handling follows
  // only after that test through Default.
  SendMessage(BM_SETSTATE, 1);
  // A held press reaches the parent as the shell's context-menu gesture.
  RecognizeTapAndHold(m_hWnd, point.x, point.y, true);
  Default();
}

// Check-box mode wins over a menu: with both set, a click only toggles.
void CFlatButton::OnClicked() {
  if (m_checkBoxMode) {
    m_checked = !m_checked;
  } else if (m_menu) {
    // TrackPopupMenu does not return until the menu closes, so the pressed look is painted at once
    // through UpdateWindow. The flag is cleared afterwards and the last Invalidate draws the
    // button released. The menu shown is the first submenu of the resource, placed at the button's
    // lower left corner.
    m_menuShown = true;
    Invalidate();
    UpdateWindow();
    RECT r;
    GetWindowRect(&r);
    if (HMENU popup = GetSubMenu(m_menu, 0)) TrackPopupMenu(popup, TPM_LEFTALIGN, r.left, r.bottom, 0, m_menuOwner, nullptr);
    m_menuShown = false;
  }
  Invalidate();
}

// A disabled window gets no keyboard input, so focus is passed to the next tab stop, or to the
// parent when there is none other than this button.
void CFlatButton::OnEnable(bool enabled) {
  Default();
  if (enabled) return;
  HWND parent = plat::GetParent(m_hWnd);
  if (parent == nullptr) return;
  HWND next = GetNextDlgTabItem(parent, m_hWnd, false);
  plat::SetFocus(next && next != m_hWnd ? next : parent);
}

// A disabled button without its own icon is treated like an enabled one. The result may be an
// entry without an icon, for instance when pressed with no pressed icon; DrawItem then draws no
// image.
const CFlatButton::Image& CFlatButton::ImageForState() const {
  if (m_disabled && m_images[kImageDisabled].icon) return m_images[kImageDisabled];
  if (m_pressed) return m_images[kImagePressed];
  return m_images[kImageNormal].icon ? m_images[kImageNormal] : m_images[kImagePressed];
}

void CFlatButton::DrawBackground(HDC dc, const RECT& rect) {
  const COLORREF colour = m_pressed ? m_colours[kBackPressed] : m_focused ? m_colours[kBackFocused] : m_colours[kBackNormal];
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
  // DrawImage needs this colour to build a resized icon, so the background must be drawn before
  // the image.
  m_lastBackground = colour;
}

void CFlatButton::DrawBorder(HDC dc, RECT& rect) {
  if (m_pressed) {
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  } else if (!m_flat) {
    DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  }
}

// For an item 100 by 40 with a 16 by 16 image and text: left alignment puts the image at 6, 12 and
// starts the text at 34; right puts it at 78, 12 with text from 6 to 78; top puts it at 42, 6 with
// text from 22 down. Without text the image is centred.
void CFlatButton::PlaceImage(const RECT& item, const Image& image, bool hasText, POINT& at, RECT& text) const {
  const int w = m_imageWidth && m_imageHeight ? m_imageWidth : image.width;
  const int h = m_imageWidth && m_imageHeight ? m_imageHeight : image.height;
  const LONG centreX = item.left + (item.Width() - w) / 2;
  const LONG centreY = item.top + (item.Height() - h) / 2;
  text = item;
  switch (m_align) {
    case kImageTop:
      at = POINT{centreX, hasText ? item.top + kMargin : centreY};
      if (hasText) text.top = at.y + h;
      break;
    case kImageRight:
      at = POINT{hasText ? item.right - kMargin - w : centreX, centreY};
      if (hasText) {
        text.left = item.left + kMargin;
        text.right = at.x;
      }
      break;
    default:
      at = POINT{hasText ? item.left + kMargin : centreX, centreY};
      if (hasText) text.left = at.x + w + (w == 0 ? kMargin : 2 * kMargin);
      break;
  }
  // Moves only the image by a pixel. DrawLabel shifts the text itself, so moving the text
  // rectangle here too would shift it twice.
  if (m_pressed && !m_checkBoxMode) {
    ++at.x;
    ++at.y;
  }
}

void CFlatButton::DrawImage(HDC dc, const Image& image, POINT at) {
  if (m_imageWidth != 0 && m_imageHeight != 0) {
    HBITMAP sized = CreateIconBitmap(m_hWnd, image.icon, image.width, image.height, m_imageWidth, m_imageHeight,
                                     m_lastBackground, nullptr, false);
    if (sized) {
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, reinterpret_cast<HGDIOBJ>(sized));
      BitBlt(dc, at.x, at.y, m_imageWidth, m_imageHeight, source, 0, 0, SRCCOPY);
      SelectObject(source, old);
      DeleteDC(source);
      DeleteObject(reinterpret_cast<HGDIOBJ>(sized));
      return;
    }
    // Within 10 % of its own size: drawn as it is, placed for that size.
    at.x += (m_imageWidth - image.width) / 2;
    at.y += (m_imageHeight - image.height) / 2;
  }
  // Zero sizes without DI_DEFAULTSIZE draw the icon at its own size. For a wanted width of 34 and
  // an icon of 32, the position has moved by 1 to centre it.
  DrawIconEx(dc, at.x, at.y, image.icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void CFlatButton::DrawLabel(HDC dc, RECT text) {
  std::wstring label = GetWindowText();
  if (label.size() > kMaxText) label.resize(kMaxText);
  if (label.empty()) return;
  if (m_pressed && !m_checkBoxMode) {
    ++text.left;
    ++text.top;
    ++text.right;
    ++text.bottom;
  }
  const DWORD style = GetStyle();
  UINT format = DT_WORDBREAK;
  // BS_CENTER is the left and right bits together, so the mask tells the three cases apart; a
  // button with neither bit is centred.
  if ((style & BS_CENTER) == BS_LEFT) format |= DT_LEFT;
  else if ((style & BS_CENTER) == BS_RIGHT) format |= DT_RIGHT;
  else format |= DT_CENTER;
  // Centre the block of lines vertically.
  RECT measured = text;
  // DT_CALCRECT only measures. A block 26 high in a space of 40 moves down by 7; one taller than
  // the space stays at the top, so its first line remains visible.
  DrawText(dc, label.c_str(), -1, &measured, format | DT_CALCRECT);
  const LONG shift = (text.Height() - measured.Height()) / 2;
  if (shift > 0) text.top += shift;
  if (m_disabled) {
    // The highlight copy, one pixel down and right, must come first so that the shadow-coloured
    // text lies over it and looks engraved.
    RECT raised{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawText(dc, label.c_str(), -1, &raised, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
  } else {
    SetTextColor(dc, m_pressed ? m_colours[kTextPressed] : m_colours[kTextNormal]);
  }
  DrawText(dc, label.c_str(), -1, &text, format);
}

void CFlatButton::DrawItem(DRAWITEMSTRUCT* di) {
  HDC dc = di->hDC;
  const bool selected = (di->itemState & ODS_SELECTED) != 0;
  // A checked box keeps the pressed look after release, and a menu button keeps it while its menu
  // is open.
  m_pressed = m_checkBoxMode ? (selected || m_checked) : (selected || (m_menu && m_menuShown));
  m_focused = (di->itemState & ODS_FOCUS) != 0;
  m_disabled = (di->itemState & ODS_DISABLED) != 0;
  SetBkMode(dc, TRANSPARENT);
  RECT r = di->rcItem;
  if (!m_flat && (m_focused || m_default)) {
    FrameRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  DrawBackground(dc, r);
  // The border setting matters only for a flat button; a 3-D one calls DrawBorder regardless.
  if (!m_flat || m_drawBorder) DrawBorder(dc, r);
  const Image& image = ImageForState();
  const bool hasText = GetWindowTextLength() > 0;
  POINT at{};
  RECT text = r;
  if (image.icon) {
    PlaceImage(r, image, hasText, at, text);
    DrawImage(dc, image, at);
  }
  DrawLabel(dc, text);
  if (!m_flat && m_focused) {
    RECT focus{di->rcItem.left + 3, di->rcItem.top + 3, di->rcItem.right - 3, di->rcItem.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
}

void SetToggleButtonColors(CFlatButton& button) {
  button.SetFlat(true, false);
  const COLORREF colours[CFlatButton::kColourCount] = {RGB(0, 0xFF, 0x40), RGB(0, 0, 0), RGB(255, 255, 255),
                                                       RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0)};
  // The colours follow the order of ColourIndex. Redrawing is held back for all seven setter calls
  // and done once at the end.
  for (int i = 0; i < CFlatButton::kColourCount; ++i) button.SetColor(i, colours[i], false);
  button.Invalidate();
}
