/*
 * Runs a modal multi-page sheet that hides its tab strip and changes pages by strokes, arrow keys
 * or commands. DoModal tells the main window about the modal depth around the base loop; during it
 * OnInitDialogBody places the sheet over its parent and posts the relayout message that builds the
 * soft-key bar. Mouse and key messages come in through PreTranslateMessage of the sheet or of a
 * page and meet in HandlePageInput, where TakePress captures the mouse and FinishStroke turns the
 * release into a page change or a replayed tap. GoToPage slides the old page's image out before
 * the new page is activated.
 */
#include "app/ui/dialogs/VtxPropSheet.h"

#include <cmath>
#include <cwctype>

#include "app/ui/commands/KeyTable.h"
#include "app/ui/dialogs/SheetCursors.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/layout/ComboWidth.h"
#include "app/ui/shell/CommandBar.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiGuard.h"
#include "app/ui/shell/UiHost.h"
#include "app/ui/shell/UiMessages.h"
#include "config/settings/Settings.h"
#include "core/screen/WindowTexts.h"
#include "core/screen/ScreenMetrics.h"
#include "core/screen/ShellCompat.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CVtxPropSheet, CPropertySheet)
  ON_MESSAGE(WM_HELP, OnHelp)
  ON_MESSAGE(WM_MV_RELAYOUT, OnRelayout)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kVtxPropSheetShowTaskBarSipAndStart = 0x15;
// Added to wParam of a press that FinishStroke replays; HandlePageInput lets a press with this bit
// pass, so it is not taken as the start of another stroke.
constexpr WPARAM kVtxPropSheetReplayedPress = 0x8000;
// Matches the division by 20 in AnimateSlide: with this many steps the image has travelled its
// full width at the last frame.
constexpr int kSlideFrames = 20;
constexpr COLORREF kSlideFill = 0xC0C0C0;

// Compares the whole class name without regard to case: "button" matches "Button", a longer name
// fails on its size.
bool HasClass(HWND hwnd, const wchar_t* name) {
  std::wstring cls = GetClassName(hwnd);
  std::wstring want(name);
  if (cls.size() != want.size()) return false;
  for (size_t i = 0; i < cls.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(cls[i])) != std::towlower(static_cast<wint_t>(want[i]))) return false;
  }
  return true;
}

// The macros keep the sign, which matters under mouse capture: a release left of or above the
// window has negative coordinates.
POINT PointOf(const MSG& msg) { return POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)}; }

}  // namespace

// A null name becomes an empty one. The parent is told synchronously, while the sheet has no
// window of its own yet, and just when its own window is valid.
CVtxPropSheet::CVtxPropSheet(const std::wstring& caption, CWnd* parent, UINT startPage, const wchar_t* name)
    : CPropertySheet(caption, parent, startPage), m_name(name ? name : L"") {
  m_bShowTabs = false;
  if (parent && IsValidWindow(parent->m_hWnd)) parent->SendMessage(WM_MV_CHILD_OPENED, 0, 0);
}

// The canvas is kept from one slide to the next, so the sheet owns the bitmap until here.
CVtxPropSheet::~CVtxPropSheet() {
  if (m_slideCanvas) DeleteObject(reinterpret_cast<HGDIOBJ>(m_slideCanvas));
}

// The depth message sent with 1 must be matched by the one with -1 after the loop. The main window
// may have been destroyed meanwhile, so it is checked again before it gets the -1 and its old
// title back.
intptr_t CVtxPropSheet::DoModal() {
  HWND main = GetMainWindow();
  if (main) {
    plat::SendMessage(main, WM_MV_MODAL_DEPTH, 1, 0);
    CompatSHFullScreen(main, kVtxPropSheetShowTaskBarSipAndStart);
  }
  const std::wstring mainTitle = GetWindowTitle();
  // The soft keys close the sheet; buttons of its own would only repeat them.
  m_bCloseButtons = !HasMenuResource(m_menuBarId);
  const intptr_t result = CPropertySheet::DoModal();
  if (main && IsValidWindow(main)) {
    plat::SendMessage(main, WM_MV_MODAL_DEPTH, static_cast<WPARAM>(-1), 0);
    SetWindowTitle(main, mainTitle);
  }
  // A parent that is the frame, or whose own parent or owner is the frame, means control returns
  // to the frame's level. The notice is posted, so the frame handles it from its message loop and
  // not inside this call.
  HWND frame = GetMainWindow();
  if (IsValidWindow(frame) && m_pParentWnd && m_pParentWnd->m_hWnd &&
      (m_pParentWnd->m_hWnd == frame || plat::GetParent(m_pParentWnd->m_hWnd) == frame)) {
    plat::PostMessage(frame, WM_MV_DIALOG_CLOSED, 0, 0);
  }
  return result;
}

bool CVtxPropSheet::OnInitDialog() {
  return GuardUiCall(true, [this] { return OnInitDialogBody(); });
}

bool CVtxPropSheet::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return GuardUiCall(true, [&] { return CPropertySheet::OnCmdMsg(id, code, extra, handlerInfo); });
}

LRESULT CVtxPropSheet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The input panel is told to top-level windows: the shown page makes room too.
  if (msg == WM_SETTINGCHANGE && wParam == SPI_SETSIPINFO) {
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd) page->SendMessage(msg, wParam, lParam);
  }
  return GuardUiCall<LRESULT>(0, [&] { return CPropertySheet::WindowProc(msg, wParam, lParam); });
}

// The base call comes first because it creates the windows placed here. The relayout message is
// posted, not sent: the soft-key bar is built from the message loop, when the sheet already has
// its final place.
bool CVtxPropSheet::OnInitDialogBody() {
  const bool focusDefault = CPropertySheet::OnInitDialog();
  // Without the shell's own look the (hidden) tab strip takes the tool font.
  if (CTabCtrl* tab = GetTabControl(); tab && !IsShellLoaded() && g_settings) {
    tab->SetFont(g_settings->fonts[kFontToolZoom].GetHandle(), false);
  }
  if (m_pParentWnd && m_pParentWnd->m_hWnd) PlaceOverParent();
  PostMessage(WM_MV_RELAYOUT);
  return focusDefault;
}

// Works in three steps: the target rectangle from the parent, the move of the sheet with its
// children refitted, then the tab control sized past the sheet's edges and hidden. Needs a parent
// with a window, which OnInitDialogBody checks.
void CVtxPropSheet::PlaceOverParent() {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT sheet;
  GetWindowRect(&sheet);
  RECT parent;
  m_pParentWnd->GetWindowRect(&parent);
  RECT tab = sheet;
  CTabCtrl* tabControl = GetTabControl();
  if (tabControl) tabControl->GetWindowRect(&tab);
  // Down to its own soft keys: the frame's command bar above them stays covered.
  const LONG bottom = HasSoftKeyBar() ? std::max<LONG>(parent.bottom, work.bottom - GetMenuBarHeight()) : parent.bottom;
  RECT p{std::max<LONG>(parent.left, 0), std::max<LONG>(parent.top, 0), parent.right, bottom};
  const bool child = (GetStyle() & WS_CHILD) != 0;
  // A child window is positioned in its parent's client coordinates, a popup in screen
  // coordinates.
  if (child) m_pParentWnd->ScreenToClient(&p);
  // The difference between the tab control's left and right margins in the sheet, taken before the
  // move: 5 on the left and 9 on the right give -4. The next line does the same for top and
  // bottom.
  const LONG dW = (tab.left - sheet.left) - (sheet.right - tab.right);
  const LONG dH = (tab.top - sheet.top) - (sheet.bottom - tab.bottom);
  // Pushes the frame out of sight on all four sides: with a scaled margin of 2, a span of 0 to 240
  // becomes -2 to 242.
  p = RECT{p.left - ScaleX(2), p.top - ScaleY(2), p.right + ScaleX(2), p.bottom + ScaleY(2)};
  const bool shell = IsShellLoaded();
  // Moves the top edge alone, so the sheet also becomes taller by the caption's height.
  if (!shell && work.top != 0) p.top -= GetSystemMetrics(SM_CYCAPTION);
  // Must be read before SetWindowPos, because FitChildrenToClient works from the difference
  // between old and new client size.
  RECT clientBefore;
  GetClientRect(&clientBefore);
  SetWindowPos(nullptr, p.left, p.top, p.Width(), p.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  FitChildrenToClient(clientBefore);
  if (tabControl == nullptr) return;
  int t = 0;
  int u = 0;
  if (shell) {
    t = u = ScaleMin(19);
  } else {
    // The strip's height is estimated as 1.4 text lines: a line of 20 pixels gives 28. It is added
    // to the control's height, and the control is also raised by it when the work area starts at
    // the top of the screen.
    HFONT font = g_settings ? g_settings->fonts[kFontToolZoom].GetHandle() : nullptr;
    t = MeasureText(font, L"H").cy * 14 / 10;
    u = work.top == 0 ? t : 0;
  }
  tabControl->MoveWindow(-ScaleX(2), -u, p.Width() + ScaleX(3) - dW, p.Height() + t - dH, false);
  tabControl->ShowWindow(SW_HIDE);
}

// Hands the change of the client size on to the children. If the client grows by 10 across and 60
// down, each created page gets 10 wider and 60 taller, while OK and Cancel move 5 right and 60
// down at their old size.
void CVtxPropSheet::FitChildrenToClient(const RECT& before) {
  RECT now;
  GetClientRect(&now);
  const LONG dx = now.right - before.right;
  const LONG dy = now.bottom - before.bottom;
  if (dx == 0 && dy == 0) return;
  // Pages take the new room; the close buttons keep their place at the bottom.
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = GetPage(i);
    // A page without a window yet has nothing to resize.
    if (page == nullptr || page->m_hWnd == nullptr) continue;
    RECT r;
    page->GetWindowRect(&r);
    ScreenToClient(&r);
    page->MoveWindow(r.left, r.top, r.Width() + dx, r.Height() + dy, false);
  }
  for (int id : {IDOK, IDCANCEL}) {
    CWnd* button = GetDlgItem(id);
    if (button == nullptr) continue;
    RECT r;
    button->GetWindowRect(&r);
    ScreenToClient(&r);
    button->MoveWindow(r.left + dx / 2, r.top + dy, r.Width(), r.Height(), false);
  }
}

// Does nothing until OnRelayout has built a bar. The old window is destroyed before its handle is
// overwritten.
void CVtxPropSheet::ReloadMenuBar() {
  if (m_menuBar == nullptr) return;
  plat::DestroyWindow(m_menuBar);
  m_menuBar = LoadCommandBarMenu(m_hWnd, m_menuBarId);
}

// Asks for the menu resource and not for m_menuBar, so the answer is already right while the sheet
// is being placed and the bar does not exist.
bool CVtxPropSheet::HasSoftKeyBar() const { return HasMenuResource(m_menuBarId); }

LRESULT CVtxPropSheet::OnRelayout(WPARAM, LPARAM) {
  GrabHardwareKeys(m_hWnd, true);
  m_menuBar = LoadCommandBarMenu(m_hWnd, m_menuBarId);
  // Buttons can be taken out only of a finished bar, so the request is stored by the setter and
  // carried out here.
  if (m_menuBar && m_hideKeyboardButton) RemoveCommandBarButton(m_menuBar, ID_KEYBOARD);
  if (m_menuBar) plat::UpdateWindow(m_menuBar);
  return 0;
}

LRESULT CVtxPropSheet::OnHelp(WPARAM, LPARAM) { return 0; }

// Caption "Setup" and page text "Map" give "Setup - Map". A page that is null, has no window or
// has no text leaves the caption alone. The extra title is joined on without a separator, so it
// must bring its own.
void CVtxPropSheet::UpdateTitle(CVtxPropPage* page) {
  std::wstring title = GetCaption();
  const std::wstring pageText = page && page->m_hWnd ? page->GetWindowText() : std::wstring();
  if (!pageText.empty()) title += L" - " + pageText;
  if (page && page->m_appendExtraTitle) title += m_extraTitle;
  SetWindowTitle(m_hWnd, title);
}

bool CVtxPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // A non-zero high word asks for the slide before the page changes; with zero the page changes at
  // once.
  const bool stroke = HIWORD(wParam) != 0;
  switch (id) {
    case IDOK:
    case IDCANCEL: return CPropertySheet::OnCommand(wParam, lParam);
    case 6:
    // Ends the sheet with the command id as the result, without the base's command handling.
    case 7: EndDialog(static_cast<int>(id)); return true;
    // At either end the clamped index equals the active one and GoToPage returns: on page 0,
    // max(-1, 0) is 0. In a sheet without pages the next command yields -1, which GoToPage refuses
    // too.
    case ID_PREVIOUS_PAGE: GoToPage(std::max(GetActiveIndex() - 1, 0), stroke ? -1 : 0); return true;
    case ID_NEXT_PAGE: GoToPage(std::min(GetActiveIndex() + 1, GetPageCount() - 1), stroke ? 1 : 0); return true;
    case ID_HELP_COMMAND: PostMessage(WM_HELP); return true;
    case ID_KEYBOARD:
      // With no control to type into, or no host, the command still counts as handled.
      if (HWND target = FindKeyboardTarget(); target && GetUiHost()) GetUiHost()->OpenKeyboard(m_hWnd, target, true);
      return true;
    case ID_SHEET_MENU: PostMessage(WM_MV_SHEET_MENU, wParam, lParam); return true;
    default: return CPropertySheet::OnCommand(wParam, lParam);
  }
}

// The slide must come before SetActivePage, since SlidePage copies the old page from the screen.
// The upper bound is not checked here; callers keep the index below the page count.
void CVtxPropSheet::GoToPage(int index, int slide) {
  if (index == GetActiveIndex() || index < 0) return;
  if (slide != 0) SlidePage(slide);
  SetActivePage(index);
}

bool CVtxPropSheet::PreTranslateMessage(MSG* msg) {
  if (HandlePageInput(msg)) return true;
  return CPropertySheet::PreTranslateMessage(msg);
}

namespace {

// Borrowed, not owned: the flag must outlive its use here. It is read again at each key press, so
// a change takes effect at once.
const bool* g_cursorsSource = nullptr;

// Without a source the user's setting decides, and without settings the arrow keys are off.
bool SheetCursorsOn() { return g_cursorsSource ? *g_cursorsSource : g_settings && g_settings->dialogs.propSheetCursors; }

}  // namespace

void SetSheetCursorsSource(const bool* on) { g_cursorsSource = on; }

// Shared by the sheet and its pages, whose messages would otherwise reach the focused control
// first. True means the message is used up.
bool CVtxPropSheet::HandlePageInput(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT)) {
    if (!SheetCursorsOn() || GetPageCount() == 0) return false;
    const int step = msg->wParam == VK_LEFT ? -1 : 1;
    // The key is used up even at the ends: Right on the last of three pages clamps 3 to 2. Arrow
    // keys change the page without a slide.
    SetActivePage(std::clamp(GetActiveIndex() + step, 0, GetPageCount() - 1));
    return true;
  }
  // A press is left alone while any window of this thread holds the capture. On release, capture
  // held by the sheet itself is the sign that TakePress accepted the press.
  if (msg->message == WM_LBUTTONDOWN && GetCapture() == nullptr && !(msg->wParam & kVtxPropSheetReplayedPress)) return TakePress(msg);
  if (msg->message == WM_LBUTTONUP && GetCapture() == m_hWnd) return FinishStroke(msg);
  return false;
}

// Decides whether a press may begin a stroke. Accepting it withholds it from the control, so
// FinishStroke has to replay it if it turns out to be a tap.
bool CVtxPropSheet::TakePress(MSG* msg) {
  // Up from the target to the page: a dialog of its own on the way keeps the press.
  if (msg->hwnd != m_hWnd) {
    HWND up = msg->hwnd;
    // Stops at the direct child of the sheet without testing it, so the page, a dialog itself,
    // does not block the stroke. Reaching null means the press was outside this sheet.
    while (up && plat::GetParent(up) != m_hWnd) {
      if (HasClass(up, L"Dialog")) return false;
      up = plat::GetParent(up);
    }
    if (up == nullptr) return false;
  }
  m_pressed = *msg;
  POINT p = PointOf(*msg);
  plat::ClientToScreen(msg->hwnd, &p);
  ScreenToClient(&p);
  RECT client;
  GetClientRect(&client);
  if (p.y < 0 || p.y >= client.bottom) return false;
  // A stroke must start in an outer third: in a client 240 wide, presses from x 81 to 159 go
  // straight to the control.
  if (p.x > client.right / 3 && p.x < 2 * client.right / 3) return false;
  if (HasClass(msg->hwnd, L"SysListView32")) return false;
  if (HasClass(msg->hwnd, L"Button") && (GetWindowLong(msg->hwnd, GWL_STYLE) & 0xB)) return false;
  // Brings the release to the sheet even when the stylus has left it, and marks the stroke as
  // running for HandlePageInput.
  SetCapture();
  return true;
}

// Both points are turned into the sheet's client coordinates first, because the stored press is
// relative to the window it hit.
bool CVtxPropSheet::FinishStroke(MSG* msg) {
  POINT start = PointOf(m_pressed);
  plat::ClientToScreen(m_pressed.hwnd, &start);
  ScreenToClient(&start);
  POINT end = PointOf(*msg);
  plat::ClientToScreen(msg->hwnd, &end);
  ScreenToClient(&end);
  RECT client;
  GetClientRect(&client);
  const int third = client.right / 3;
  const bool level = std::abs(end.y - start.y) <= ScaleY(50);
  const int active = GetActiveIndex();
  // In a client 240 wide the third is 80: from x 160 or more to 80 or less goes to the next page,
  // the reverse to the previous one. On the last or first page the stroke is used up without a
  // change.
  if (level && start.x >= 2 * third && end.x <= third) {
    if (active + 1 < GetPageCount()) GoToPage(active + 1, 1);
    ReleaseCapture();
    return true;
  }
  if (level && start.x <= third && end.x >= 2 * third) {
    if (active > 0) GoToPage(active - 1, -1);
    ReleaseCapture();
    return true;
  }
  // A tap: the press and the release go to the controls as if the sheet had not looked.
  ReleaseCapture();
  POINT screen = end;
  ClientToScreen(&screen);
  HWND under = WindowFromPoint(screen);
  // The replay needs a child under the release point and a pressed control that still exists;
  // otherwise the tap is dropped.
  if (under && under != m_hWnd && m_pressed.hwnd != m_hWnd && IsWindow(m_pressed.hwnd)) {
    // The press is sent, so the control has handled it before the move and the release are queued
    // behind it.
    plat::SendMessage(m_pressed.hwnd, WM_LBUTTONDOWN, m_pressed.wParam | kVtxPropSheetReplayedPress, m_pressed.lParam);
    POINT inPressed = screen;
    plat::ScreenToClient(m_pressed.hwnd, &inPressed);
    plat::PostMessage(m_pressed.hwnd, WM_MOUSEMOVE, m_pressed.wParam, MAKELPARAM(inPressed.x, inPressed.y));
    // The release goes to the window now under the point, which may differ from the pressed one,
    // so it needs coordinates of its own.
    POINT inUnder = screen;
    plat::ScreenToClient(under, &inUnder);
    plat::PostMessage(under, WM_LBUTTONUP, 0, MAKELPARAM(inUnder.x, inUnder.y));
  }
  return true;
}

void CVtxPropSheet::SlidePage(int direction) {
  RECT client;
  GetClientRect(&client);
  HDC screen = plat::GetDC(nullptr);
  if (!screen) return;
  // The bitmap is reused while the client size stays the same and is made anew after a change.
  if (!m_slideCanvas || m_canvasWidth != client.right || m_canvasHeight != client.bottom) {
    if (m_slideCanvas) DeleteObject(reinterpret_cast<HGDIOBJ>(m_slideCanvas));
    m_slideCanvas = CreateCompatibleBitmap(screen, client.right, client.bottom);
    m_canvasWidth = client.right;
    m_canvasHeight = client.bottom;
  }
  if (m_slideCanvas) {
    POINT origin{0, 0};
    ClientToScreen(&origin);
    HDC canvas = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(canvas, reinterpret_cast<HGDIOBJ>(m_slideCanvas));
    // Copies what the screen shows, so the old page must still be visible. If no bitmap could be
    // made, the page simply changes without a slide.
    BitBlt(canvas, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    AnimateSlide(direction, origin.x, origin.y, client.right, client.bottom, screen, canvas, kSlideFill);
    // The canvas must be out of this DC before it can be selected into another one at the next
    // slide or deleted.
    SelectObject(canvas, old);
    DeleteDC(canvas);
  }
  plat::ReleaseDC(nullptr, screen);
}

void AnimateSlide(int direction, int x, int y, int width, int height, HDC dc, HDC snapshot, COLORREF fill) {
  if (!dc || !snapshot) return;
  // A width of 240 gives 12 pixels a frame and 240 after the twentieth; below 20 the step stays at
  // 1. A positive direction moves the image to the left.
  double step = std::max(width / 20.0, 1.0);
  if (direction > 0) step = -step;
  const int delay = g_settings ? g_settings->system.pageTransitionDelay : 5;
  // This value switches the animation off; other negative delays draw the frames without a pause.
  if (delay == -10) return;
  HBRUSH brush = CreateSolidBrush(fill);
  double offset = step;
  for (int frame = 0; frame < kSlideFrames; ++frame) {
    // Rounds the running sum and not the step, so errors do not add up: a width of 250 moves 12.5
    // a frame and still ends at 250.
    const int r = static_cast<int>(std::lround(offset));
    if (step > 0) {
      BitBlt(dc, x + r, y, width - r, height, snapshot, 0, 0, SRCCOPY);
      const RECT strip{x, y, x + r, y + height};
      FillRect(dc, &strip, brush);
    } else {
      // Here r is negative: at -12 and a width of 240, columns 12 to 239 land at the left edge and
      // the last 12 columns are filled.
      BitBlt(dc, x, y, width + r, height, snapshot, -r, 0, SRCCOPY);
      const RECT strip{x + width + r, y, x + width, y + height};
      FillRect(dc, &strip, brush);
    }
    offset += step;
    if (delay >= 0) plat::Sleep(static_cast<uint32_t>(delay));
  }
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// The base classes read the template id from different members, so they are kept equal. Call it
// before the page's window is created.
int32_t CVtxPropPage::SetTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId) {
  const int32_t id = SelectDialogTemplate(portraitId, landscapeId, tallId);
  m_nIDHelp = static_cast<UINT>(id);
  m_nIDTemplate = static_cast<UINT>(id);
  m_psp.pszTemplate = static_cast<UINT>(id);
  return id;
}

// Combos are widened after the body, since derived pages can add the rows there that determine the
// width.
bool CVtxPropPage::OnInitDialog() {
  const bool result = GuardUiCall(true, [this] { return OnInitDialogBody(); });
  WidenCombosToRows(m_hWnd);
  return result;
}

bool CVtxPropPage::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return GuardUiCall(true, [&] { return CPropertyPage::OnCmdMsg(id, code, extra, handlerInfo); });
}

LRESULT CVtxPropPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return GuardUiCall<LRESULT>(0, [&] { return CPropertyPage::WindowProc(msg, wParam, lParam); });
}

bool CVtxPropPage::OnInitDialogBody() {
  // Goes to CDialog directly, past the property page's own version. The filter must be set before
  // the page is created to affect the translation.
  const bool result = CDialog::OnInitDialog();
  TranslateWindowTexts(m_hWnd, m_filter);
  return result;
}

bool CVtxPropPage::OnSetActive() {
  // Goes through the virtual OnUpdateTitle, so a derived sheet can form its own title. Under
  // another kind of sheet the cast gives null and the title stays.
  if (auto* sheet = dynamic_cast<CVtxPropSheet*>(GetSheet())) sheet->OnUpdateTitle(this);
  return CPropertyPage::OnSetActive();
}

// The font has to be replaced before the window is created, because the dialog units of the
// template are converted to pixels with it.
void CVtxPropPage::PreProcessPageTemplate(DialogTemplate& tmpl) { ApplyMeasuredFont(PageFont(), tmpl); }

bool CVtxPropPage::PreTranslateMessage(MSG* msg) {
  // Strokes across a page and the page keys belong to the sheet.
  if (auto* sheet = dynamic_cast<CVtxPropSheet*>(GetSheet()); sheet && sheet->HandlePageInput(msg)) return true;
  return CPropertyPage::PreTranslateMessage(msg);
}
