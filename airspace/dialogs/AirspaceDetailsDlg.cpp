/*
 * Shows one item of an enumeration and lets the pilot pause its warnings or edit it. The
 * constructor fetches the item and gives it to the map and the list, which lock it anew for each
 * draw. Commands arrive in OnCommand and go to Pause, which writes through the enumeration and
 * index, or to Edit, which works on the item itself. Both lead to Refresh, which repaints the two
 * controls and sets the Enable button from the item's state.
 */
#include "airspace/dialogs/AirspaceDetailsDlg.h"

#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/dialogs/AirspaceEditDlg.h"
#include "airspace/dialogs/AirspaceItemLock.h"
#include "airspace/dialogs/RowPaint.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/WarningClock.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiMessages.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "render/canvas/DibCanvas.h"
#include "render/projection/Projection.h"

using namespace plat;
using namespace airspace;

namespace {

constexpr int kPortrait = 344, kLandscape = 10099, kTall = 11099, kMenuBar = 345;
constexpr uint32_t kItemTimeout = 1000;
constexpr int32_t kFillOverride = 13;
constexpr double kMargin = 0.8;
// A larger airspace is drawn without terrain, names or waypoints.
constexpr double kLayersSpan = 1500000.0;

DialogTemplate DetailsTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  const DWORD owner = kShown | BS_OWNERDRAW;
  const DWORD button = kShown | WS_TABSTOP | BS_PUSHBUTTON;
  std::vector<DialogItemTemplate> items;
  const int buttonsHeight = 28;
  const int top = cy - buttonsHeight;
  if (landscape) {
    // Map on the left third, list beside it, scroll bar at the right edge. With cx 208 the map is
    // 69 wide, the list runs from 73 to 196 and the bar starts at 197.
    const int mapWidth = cx / 3;
    items.push_back({kAdMap, L"BUTTON", L"", 2, 2, mapWidth, top - 4, owner, 0});
    items.push_back({kAdList, L"BUTTON", L"", mapWidth + 4, 2, cx - mapWidth - 16, top - 4, owner, 0});
    items.push_back({kAdScroll, L"SCROLLBAR", L"", cx - 11, 2, 9, top - 4, kShown | SBS_VERT, 0});
  } else {
    // The map takes two fifths of the height above the buttons. With cy 160, top is 132 and the
    // map 51 high; the list then runs from 55 to 128, with the bar over the same height.
    const int mapHeight = (top - 4) * 2 / 5;
    items.push_back({kAdMap, L"BUTTON", L"", 2, 2, cx - 4, mapHeight, owner, 0});
    items.push_back({kAdList, L"BUTTON", L"", 2, mapHeight + 4, cx - 15, top - mapHeight - 8, owner, 0});
    items.push_back({kAdScroll, L"SCROLLBAR", L"", cx - 11, mapHeight + 4, 9, top - mapHeight - 8, kShown | SBS_VERT, 0});
  }
  // The frame first: the buttons lie over it.
  items.push_back({-1, L"BUTTON", L"Disable Warning", 2, top, cx - 4, buttonsHeight - 2, kShown | BS_GROUPBOX, 0});
  const int ids[4] = {kAdAlways, kAdToday, kAdMinutes, kAdEnable};
  const wchar_t* texts[4] = {L"Always", L"Today", L"X min", L"Enable"};
  // Four equal columns inside the frame. With cx 150 each is 35 wide, so the buttons start at 4,
  // 39, 74 and 109 and are 33 wide, which leaves a gap of 2.
  const int w = (cx - 8) / 4;
  for (int i = 0; i < 4; ++i) items.push_back({ids[i], L"BUTTON", texts[i], 4 + i * w, top + 10, w - 2, 13, button, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Airspace details", cx, cy, std::move(items));
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring out;
  for (const std::wstring& line : lines) {
    if (line.empty()) continue;
    // The break goes before each text but the first, so skipped empty lines leave no blank line
    // and the result has no break at its end.
    if (!out.empty()) out += L"\n";
    out += line;
  }
  return out;
}

}  // namespace

// Falls back to 5 minutes while there is no settings object.
int WarningPauseMinutes() { return g_settings ? g_settings->Read(&CSettings::warnings).asWarnMinutesOff : 5; }

void RegisterAirspaceDetailsTemplates() {
  RegisterDialogTemplate(DetailsTemplate(kPortrait, 150, 160, false));
  RegisterDialogTemplate(DetailsTemplate(kLandscape, 208, 100, true));
  RegisterDialogTemplate(DetailsTemplate(kTall, 150, 190, false));
  RegisterMenuResource(kMenuBar, {MenuItemTemplate{L"       Close       ", IDOK, 0, {}},
                                  MenuItemTemplate{L"       Edit        ", kAdEditCommand, 0, {}}});
}

// Draws from top to bottom, moving rect.top down past each part, and returns the y where the
// content ends. The shared lock is held throughout, because the item's texts are used by
// reference.
int CAirspaceDetailsList::DrawContent(HDC dc, RECT rect) {
  CAirspaceItemLock item(m_item, ITF_LOCK_SHARED);
  if (!item) {
    // An item that is gone or cannot be locked clears the text, so the window does not keep
    // describing what it showed before. DefWindowProc stores it directly, without another message
    // passing through the control during a draw.
    DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    return rect.top;
  }
  rect.left += 2;
  rect.right -= 2;
  SetTextColor(dc, RGB(0, 0, 0));
  // The window text holds the entry's texts as far as they show.
  std::vector<std::wstring> lines;
  m_style.RecordShownTexts(&lines);
  rect.top += m_style.DrawAirspaceRow(dc, rect, *item, aslist::kLimits | aslist::kStatus | aslist::kDistance |
                                                             aslist::kFrequency, nullptr, true);
  // Ends the recording: lines is a local, and the style must not keep a pointer to it after the
  // return.
  m_style.RecordShownTexts(nullptr);
  const int h = LetterHeight(dc);
  rect.left += 2;
  rect.right -= 2;
  rect.top += h;
  const std::wstring period = item->GetNotamValidity();
  if (!period.empty()) {
    const std::wstring active = TranslatedText(46240, L"Active") + L": " + period;
    // DrawText gets a copy of the rectangle, and its return value, the height of the wrapped text,
    // moves rect.top on. DT_NOPREFIX shows an "&" as it is and does not underline the next letter.
    RECT box = rect;
    const int drawn = DrawText(dc, active.c_str(), static_cast<int>(active.size()), &box, DT_WORDBREAK | DT_NOPREFIX);
    rect.top += drawn + h;
    lines.push_back(active);
  }
  if (item->type == kTypeNotam && !item->Notam().text.empty()) {
    RECT box = rect;
    const std::wstring& text = item->Notam().text;
    // This first call only measures: DT_CALCRECT sets box.bottom to fit the wrapped text and draws
    // nothing. The second call draws into a rectangle of that height, so a long NOTAM is not cut
    // off at the bottom of the rectangle passed in.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    RECT draw = rect;
    draw.bottom = rect.top + (box.bottom - box.top);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &draw, DT_WORDBREAK | DT_NOPREFIX);
    rect.top += box.bottom - box.top;
    lines.push_back(text);
  }
  const std::wstring described = Joined(lines);
  DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(described.c_str()));
  return rect.top;
}

bool CAirspaceMapCtrl::DrawsLayers() const { return m_projection.GetViewSpan() < kLayersSpan; }

CItfBase* CAirspaceMapCtrl::GetShownObject() { return m_item; }

// The box is filled in the order west, north, east, south. On false it is left untouched, though
// the margin is set.
bool CAirspaceMapCtrl::GetShownBounds(CItfBase*, double box[4], double& margin) {
  margin = kMargin;
  CAirspaceItemLock item(m_item, ITF_LOCK_SHARED);
  if (!item || !item->EnsureGeometry()) return false;
  box[0] = item->box.west;
  box[1] = item->box.north;
  box[2] = item->box.east;
  box[3] = item->box.south;
  return true;
}

void CAirspaceMapCtrl::DrawShownObject(CCanvas& canvas) {
  CAirspaceItemLock item(m_item, ITF_LOCK_SHARED);
  if (item && m_page && item->EnsureGeometry())
    item->Draw(canvas, m_projection, m_page, m_points, false, nullptr, false, &kFillOverride);
}

CAirspaceDetailsDlg::CAirspaceDetailsDlg(CWnd* parent, CAirspaceEnum* airspaces, int index)
    : CVtxDialog(kPortrait, parent, L"asview"), m_enum(airspaces), m_index(index) {
  SetTemplate(kPortrait, kLandscape, kTall);
  SetMenuBarId(kMenuBar);
  SetAutoClose(0, false);
  // Taken as a reference without a lock, which would otherwise be held for as long as the dialog
  // is open. Without an enumeration m_item stays null, so its users test it.
  if (m_enum) m_item = m_enum->GetAtItem(index, ITF_LOCK_NONE, kItemTimeout);
  m_map.SetItem(m_item);
  m_list.SetItem(m_item);
}

// Gives back the one reference from GetAtItem; the map and the list hold plain pointers and
// release nothing.
CAirspaceDetailsDlg::~CAirspaceDetailsDlg() { ItfSafeRelease(m_item); }

bool CAirspaceDetailsDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // The details take what a larger screen adds; the map, the pause buttons and
  // their frame keep their place (after the base: a full-screen dialog has its size only then).
  CDialogLayout layout(m_hWnd, kAdList, false, false);
  layout.Apply();
  m_map.SubclassDlgItem(kAdMap, this);
  m_list.SubclassDlgItem(kAdList, this);
  m_bar.SubclassDlgItem(kAdScroll, this);
  // Replaces the template's "X min" with the configured time, such as "5 min".
  SetDlgItemText(kAdMinutes, FormattedText(L"%d min", WarningPauseMinutes()));
  // Measured after the layout, so that the style is built for the list's final size. Build also
  // comes before GetFont, whose font is then handed to the control.
  RECT client{};
  m_list.GetClientRect(&client);
  m_list.Style().Build(client);
  m_list.SetScrollBar(&m_bar);
  m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_list.Style().GetFont()), 0);
  UpdateEnable();
  return true;
}

void CAirspaceDetailsDlg::UpdateEnable() {
  // Without an item the Enable button stays usable. If the item cannot be locked, the method
  // returns early and the button keeps its present state.
  bool paused = true;
  if (m_item) {
    // The "Target" thread's warning pass writes the pause under the item's lock.
    const CAirspaceItemLock item(m_item, ITF_LOCK_SHARED);
    if (!item) return;
    paused = item->warningPause > 0;
  }
  // The lock ended with the block above, so no window message is sent while the item is locked.
  if (CWnd* enable = GetDlgItem(kAdEnable)) enable->EnableWindow(paused);
}

void CAirspaceDetailsDlg::Refresh() {
  m_map.Invalidate();
  m_list.Invalidate(true);
  UpdateEnable();
}

// The value is a number of seconds, one of the kPause constants, or 0 to enable the warnings
// again.
void CAirspaceDetailsDlg::Pause(int64_t value) {
  if (m_enum) SetWarningPause(*m_enum, m_index, value, &GetAirspaceDatabase(), true);
  Refresh();
}

void CAirspaceDetailsDlg::Edit() {
  // Tested here as well as in the menu bar, where the button is disabled only at a relayout.
  if (!m_item || m_item->type == kTypeNotam) return;
  CAirspaceEditDlg edit(this, m_item);
  if (edit.DoModal() == IDOK) Refresh();
}

bool CAirspaceDetailsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Menu commands have no control handle and so arrive with lParam 0. Other button notifications,
  // and ids not listed here such as IDOK from "Close", go on to the base class.
  if (code == BN_CLICKED || lParam == 0) {
    switch (id) {
      case kAdAlways: Pause(kPauseAlways); return true;
      case kAdToday: Pause(kPauseToday); return true;
      // Minutes to seconds: 5 gives 300. The cast makes the product 64-bit before it is passed on.
      case kAdMinutes: Pause(static_cast<int64_t>(WarningPauseMinutes()) * 60); return true;
      case kAdEnable: Pause(0); return true;
      case kAdEditCommand: Edit(); return true;
      default: break;
    }
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

LRESULT CAirspaceDetailsDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_VSCROLL) {
    // For a scroll bar, lParam is its window handle; the list is given m_bar only when the message
    // came from it, otherwise null. The message still goes to the base class afterwards.
    HWND bar = reinterpret_cast<HWND>(lParam);
    m_list.OnScrollBar(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)),
                       bar == m_bar.m_hWnd ? &m_bar : nullptr);
  }
  // The base class runs first, so the NOTAM title and the disabled Edit button below are applied
  // after whatever it does on a relayout. They are set again at each relayout.
  const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
  if (msg == WM_MV_RELAYOUT && m_item && m_item->type == kTypeNotam) {
    const std::wstring title = TranslatedText(46254, L"NOTAM details");
    SetWindowText(title);
    SetWindowTitle(m_hWnd, title);
    if (HWND bar = GetMenuBar()) ::plat::SendMessage(bar, TB_ENABLEBUTTON, kAdEditCommand, MAKELPARAM(false, 0));
  }
  return result;
}
