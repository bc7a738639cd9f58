/*
 * Helpers for laying out dialogs and filling their controls: stretching bitmaps, repainting,
 * sizing a window over its parent, font combo boxes and spin buttons. The font helpers work as a
 * chain through combo item data: EnumFontFaceProc attaches a FontFaceData object to each face,
 * FillFontSizeCombo reads it to choose between a fixed size list and enumeration, and
 * ClearComboItemData frees it. Items of a size combo carry the plain point size instead, so the
 * two kinds of combo must not be mixed up.
 */
#include "core/screen/WindowHelpers.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

#include "core/screen/ScreenMetrics.h"
#include "core/screen/ShellCompat.h"
#include "core/text/ConverterBase.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

namespace {

constexpr int32_t kStandardSizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 36};
// Not zero while SyncSpinFromEdit is running; it is shared by all pairs of edit and spin control.
int g_spinGuard = 0;

plat::LRESULT Send(plat::HWND window, plat::UINT message, plat::WPARAM w = 0, plat::LPARAM l = 0) {
  return plat::SendMessage(window, message, w, l);
}

// The range takes in 0.9 but not 1.1: a bitmap 100 wide is left alone for a target of 109 and
// stretched for one of 110.
bool Near(double scale) { return scale >= 0.9 && scale < 1.1; }

std::wstring Number(int32_t value) { return std::to_wstring(value); }

}  // namespace

// Returns a new bitmap that the caller must delete. Null means "keep the one you have": there is
// no usable bitmap, both scales are close to 1, or a drawing step failed.
plat::HBITMAP StretchBitmap(plat::HWND window, plat::HBITMAP bitmap, const plat::RECT& target) {
  plat::BITMAP info{};
  if (!bitmap || !plat::GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
    return nullptr;
  }
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  if (Near(static_cast<double>(width) / info.bmWidth) && Near(static_cast<double>(height) / info.bmHeight)) {
    return nullptr;
  }
  plat::HDC dc = plat::GetDC(window);
  plat::HDC source = plat::CreateCompatibleDC(dc);
  plat::HDC dest = plat::CreateCompatibleDC(dc);
  // The bitmap is made from the window's context, not from dest: a new memory context holds a
  // monochrome bitmap, and one compatible with it would lose the colours.
  plat::HBITMAP result = dc ? plat::CreateCompatibleBitmap(dc, width, height) : nullptr;
  bool ok = source && dest && result;
  if (ok) {
    plat::HGDIOBJ oldSource = plat::SelectObject(source, bitmap);
    plat::HGDIOBJ oldDest = plat::SelectObject(dest, result);
    ok = plat::StretchBlt(dest, target.left, target.top, width, height, source, 0, 0, info.bmWidth, info.bmHeight,
                          plat::SRCCOPY);
    // Both bitmaps must leave their contexts before these are deleted, so that the caller can
    // select or delete them.
    plat::SelectObject(source, oldSource);
    plat::SelectObject(dest, oldDest);
  }
  if (source) plat::DeleteDC(source);
  if (dest) plat::DeleteDC(dest);
  if (dc) plat::ReleaseDC(window, dc);
  if (!ok && result) {
    plat::DeleteObject(result);
    result = nullptr;
  }
  return result;
}

void FitStaticBitmap(plat::HWND control) {
  plat::RECT client{};
  if (!IsValidWindow(control) || !plat::GetClientRect(control, &client)) return;
  auto* current = reinterpret_cast<plat::HBITMAP>(Send(control, plat::STM_GETIMAGE, plat::IMAGE_BITMAP));
  plat::HBITMAP fitted = StretchBitmap(control, current, client);
  if (!fitted) return;
  auto* previous = reinterpret_cast<plat::HGDIOBJ>(
      Send(control, plat::STM_SETIMAGE, plat::IMAGE_BITMAP, reinterpret_cast<plat::LPARAM>(fitted)));
  // The control's former bitmap is deleted here, so its handle must not be in use anywhere else.
  if (previous) plat::DeleteObject(previous);
}

void RedrawWindowTree(plat::HWND window) {
  if (!IsValidWindow(window)) return;
  plat::InvalidateRect(window, nullptr, plat::TRUE);
  // The window paints at once, before its children are visited, so that they draw on top of it.
  plat::UpdateWindow(window);
  for (plat::HWND child = plat::GetWindow(window, plat::GW_CHILD); child;
       child = plat::GetWindow(child, plat::GW_HWNDNEXT)) {
    RedrawWindowTree(child);
  }
}

void HideOrDisableDlgItems(bool hide, plat::HWND dialog, const int32_t* ids) {
  // The id list ends with 0, and a null list does nothing. Ids without a control in this dialog
  // are skipped, so one list can serve several dialogs.
  for (; ids && *ids; ++ids) {
    plat::HWND item = plat::GetDlgItem(dialog, *ids);
    if (!item) continue;
    if (hide) {
      plat::ShowWindow(item, plat::SW_HIDE);
    } else {
      plat::EnableWindow(item, plat::FALSE);
    }
  }
}

void FillParentWindow(plat::HWND window) {
  if (!IsValidWindow(window)) return;
  plat::HWND parent = plat::GetParent(window);
  plat::RECT area = GetScreenRect();
  plat::POINT at{0, 0};
  if (parent) {
    plat::GetWindowRect(parent, &area);
    if (plat::GetWindowLong(parent, plat::GWL_STYLE) & plat::WS_CAPTION) at.y -= plat::GetSystemMetrics(plat::SM_CYCAPTION);
    // A child keeps the parent's client coordinates; another window needs the point on the screen.
    // The size is the parent's whole window, caption included, hence the shift upwards above.
    if (!(plat::GetWindowLong(window, plat::GWL_STYLE) & plat::WS_CHILD)) plat::ClientToScreen(parent, &at);
  } else {
    at = {area.left, area.top};
  }
  plat::SetWindowLong(window, plat::GWL_STYLE, plat::GetWindowLong(window, plat::GWL_STYLE) & ~plat::WS_CAPTION);
  const intptr_t ex = plat::GetWindowLong(window, plat::GWL_EXSTYLE);
  plat::SetWindowLong(window, plat::GWL_EXSTYLE, (ex & ~plat::WS_EX_WINDOWEDGE) | plat::WS_EX_TOOLWINDOW);
  plat::SetWindowPos(window, nullptr, at.x, at.y, area.right - area.left, area.bottom - area.top,
                     plat::SWP_NOZORDER);
}

// Use this to empty a face combo: resetting it directly would lose the FontFaceData objects. Each
// item's data must be such an object or null.
void ClearComboItemData(plat::HWND combo) {
  const auto count = Send(combo, plat::CB_GETCOUNT);
  for (plat::LRESULT i = 0; i < count; ++i) {
    const auto data = Send(combo, plat::CB_GETITEMDATA, static_cast<plat::WPARAM>(i));
    if (data != plat::CB_ERR) delete reinterpret_cast<FontFaceData*>(data);
  }
  Send(combo, plat::CB_RESETCONTENT);
}

int EnumFontFaceProc(const plat::ENUMLOGFONTW* font, const plat::TEXTMETRICW*, plat::DWORD type, plat::LPARAM param) {
  auto combo = reinterpret_cast<plat::HWND>(param);
  const wchar_t* face = font->elfLogFont.lfFaceName;
  // A face can be reported more than once, and only its first report is added. Returning 1
  // continues the enumeration, 0 stops it.
  if (Send(combo, plat::CB_FINDSTRINGEXACT, static_cast<plat::WPARAM>(-1), reinterpret_cast<plat::LPARAM>(face)) !=
      plat::CB_ERR) {
    return 1;
  }
  if (std::wcsncmp(face, L"KQ", 2) == 0) return 1;
  const auto item = Send(combo, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(face));
  if (item < 0) return 0;
  auto* data = new FontFaceData{type, *font};
  // Once this succeeds, the item holds the object until ClearComboItemData deletes it.
  if (Send(combo, plat::CB_SETITEMDATA, static_cast<plat::WPARAM>(item), reinterpret_cast<plat::LPARAM>(data)) ==
      plat::CB_ERR) {
    delete data;
    return 0;
  }
  return 1;
}

int EnumFontSizeProc(const plat::ENUMLOGFONTW*, const plat::TEXTMETRICW* metrics, plat::DWORD, plat::LPARAM param) {
  auto combo = reinterpret_cast<plat::HWND>(param);
  const int32_t dpi = GetVerticalDpi();
  if (dpi <= 0) return 0;  // screen not measured yet
  // The point size comes from the character height without its internal leading: a height of 16
  // less 3 at 96 dpi is 13 * 72 / 96 = 9.75, rounded to 10.
  const int32_t size =
      static_cast<int32_t>(std::round((metrics->tmHeight - metrics->tmInternalLeading) * 72.0 / dpi));
  const auto count = Send(combo, plat::CB_GETCOUNT);
  plat::LRESULT at = count;
  for (plat::LRESULT i = 0; i < count; ++i) {
    const auto data = Send(combo, plat::CB_GETITEMDATA, static_cast<plat::WPARAM>(i));
    if (data == size) return 1;
    // The first larger item marks the place, which keeps the list ascending: 12 goes to index 2 of
    // 8, 10, 14. The loop runs on to look for an equal size.
    if (data > size && at == count) at = i;
  }
  const std::wstring text = Number(size);
  // CB_INSERTSTRING keeps the position it is given, whereas CB_ADDSTRING would leave the place to
  // the combo.
  const auto item = Send(combo, plat::CB_INSERTSTRING, static_cast<plat::WPARAM>(at), reinterpret_cast<plat::LPARAM>(text.c_str()));
  if (item < 0) return 0;
  return Send(combo, plat::CB_SETITEMDATA, static_cast<plat::WPARAM>(item), size) == plat::CB_ERR ? 0 : 1;
}

void FillFontSizeCombo(plat::HWND dialog, plat::HWND faceCombo, int32_t faceIndex, plat::HWND sizeCombo) {
  Send(sizeCombo, plat::CB_RESETCONTENT);
  if (faceIndex < 0) return;
  const auto data = Send(faceCombo, plat::CB_GETITEMDATA, static_cast<plat::WPARAM>(faceIndex));
  const auto* face = data == plat::CB_ERR ? nullptr : reinterpret_cast<const FontFaceData*>(data);
  // A TrueType face scales to any size, so it gets the fixed list. Other faces, and items without
  // data, have their sizes enumerated from the device.
  if (face && (face->fontType & kTrueTypeFontType)) {
    for (int32_t size : kStandardSizes) {
      const std::wstring text = Number(size);
      const auto item = Send(sizeCombo, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(text.c_str()));
      if (item < 0) return;
      Send(sizeCombo, plat::CB_SETITEMDATA, static_cast<plat::WPARAM>(item), size);
    }
    return;
  }
  const auto length = Send(faceCombo, plat::CB_GETLBTEXTLEN, static_cast<plat::WPARAM>(faceIndex));
  if (length < 0) return;
  // The extra character is for the terminating null; the resize below cuts the name to its real
  // length.
  std::wstring name(static_cast<size_t>(length) + 1, L'\0');
  Send(faceCombo, plat::CB_GETLBTEXT, static_cast<plat::WPARAM>(faceIndex), reinterpret_cast<plat::LPARAM>(name.data()));
  name.resize(std::wcslen(name.c_str()));
  plat::HDC dc = plat::GetDC(dialog);
  if (!dc) return;
  plat::EnumFontFamiliesW(dc, name.c_str(), &EnumFontSizeProc, reinterpret_cast<plat::LPARAM>(sizeCombo));
  plat::ReleaseDC(dialog, dc);
}

// Returns the index of the item whose number is nearest, or -1 for an empty combo. On a tie the
// earlier item wins: 9 among 8, 10, 12 gives index 0.
int32_t FindComboItemByData(intptr_t value, plat::HWND combo) {
  const auto count = Send(combo, plat::CB_GETCOUNT);
  int32_t best = -1;
  intptr_t bestGap = 0;
  for (plat::LRESULT i = 0; i < count; ++i) {
    const intptr_t data = Send(combo, plat::CB_GETITEMDATA, static_cast<plat::WPARAM>(i));
    const intptr_t gap = data > value ? data - value : value - data;
    if (best < 0 || gap < bestGap) {
      best = static_cast<int32_t>(i);
      bestGap = gap;
    }
  }
  return best;
}

void SetSpinBuddyText(int32_t, int32_t position, plat::HWND control) {
  if (!IsValidWindow(control)) return;
  std::wstring className = plat::GetClassName(control);
  for (wchar_t& c : className) c = static_cast<wchar_t>(std::towlower(c));
  // Message numbers in this range mean something else to other window classes, so the buddy is
  // asked for only from a real up-down control.
  if (className != L"msctls_updown32") return;
  auto buddy = reinterpret_cast<plat::HWND>(Send(control, plat::UDM_GETBUDDY));
  if (buddy) plat::SetWindowText(buddy, Number(position));
}

void SyncSpinFromEdit(plat::HWND edit, plat::HWND spin) {
  // Setting the edit's text below makes it report a change, which can lead back here; the guard
  // ends that second call at once.
  if (g_spinGuard) return;
  ++g_spinGuard;
  const std::wstring text = plat::GetWindowText(edit);
  CConverterBase parser;
  bool error = false;
  const double value = parser.ParseDouble(text, 0.0, &error);
  // Empty or unreadable text leaves both controls alone, so the user can clear the field and go on
  // typing.
  if (!error && !text.empty() && !std::isnan(value)) {
    // The 32-bit position: a 16-bit one shows 32768 and above as negative.
    const double clamped = std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX));
    Send(spin, plat::UDM_SETPOS32, 0, static_cast<plat::LPARAM>(static_cast<int32_t>(clamped)));
    // The position is read back because the spin control limits it to its own range: with 1 to
    // 100, a typed 250 becomes 100 in the edit too.
    const auto position = Send(spin, plat::UDM_GETPOS32);
    plat::SetWindowText(edit, Number(static_cast<int32_t>(position)));
    Send(edit, plat::EM_SETSEL, static_cast<plat::WPARAM>(-1), -1);
    Send(edit, plat::EM_SCROLLCARET);
  }
  --g_spinGuard;
}
