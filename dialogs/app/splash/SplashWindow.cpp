/*
 * Runs a small modeless progress window for a caller whose thread is too busy to pump messages.
 * Show picks a registered template for the screen and creates the window; during that creation
 * OnOpen translates the texts and may load a background picture. Afterwards the status and step
 * calls move m_counter, and UpdateProgress turns it into a share of m_count and repaints. A null
 * m_window means not shown, and the setters then touch no control. Close waits out the minimum
 * time, destroys the window and brings back an owner that Show had hidden.
 */
#include "dialogs/app/splash/SplashWindow.h"

#include <chrono>
#include <iterator>
#include <thread>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/shared/DataFiles.h"
#include "core/locale/Localization.h"
#include "core/screen/ScreenMetrics.h"
#include "core/screen/WindowTexts.h"
#include "dialogs/app/about/ProductName.h"
#include "dialogs/app/about/ProductPicture.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/app/splash/SplashPicture.h"
#include "platform/ui/window/paint.h"
#include "render/picture/DibImage.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kSplashWindowPortrait = 131, kSplashWindowLandscape = 10005, kSplashWindowTall = 11005;
constexpr uint32_t kCloseSleepMs = 50;
constexpr int kMaxPictureName = 260;
// The texts drawn over a picture, in the font of the first.
constexpr int kPictureTexts[] = {CSplashWindow::kVersionId, CSplashWindow::kStatusId, CSplashWindow::kRightsId,
                                 CSplashWindow::kTitleId};

// Keeps 4 units free on both sides: at width 150 the label starts at 4 and is 142 wide, ending at
// 146.
DialogItemTemplate Centred(int id, int y, int width, int height, const wchar_t* text) {
  DialogItemTemplate item = dlgt::Label(id, 4, y, width - 8, height, text);
  item.style |= SS_CENTER;
  return item;
}

// The picture heads the window, the lines under it.
DialogTemplate SplashTemplate(int id, int width) {
  // With 30 for the picture kBelow is 34, so the title stands at 36, the version at 50, the status
  // at 66, the bar at 82 and the rights line at 96 to 106, in a window 110 high.
  constexpr int kPicture = 30;
  constexpr int kBelow = kPicture + 4;
  dlgt::Items items = {
      ProductPictureItem(4, 4, width - 8, kPicture),
      Centred(CSplashWindow::kTitleId, kBelow + 2, width, 12, L"Owner"),
      Centred(CSplashWindow::kVersionId, kBelow + 16, width, 12, L""),
      Centred(CSplashWindow::kStatusId, kBelow + 32, width, 12, L"Loading. Please wait..."),
      {CSplashWindow::kProgressId, L"msctls_progress32", L"", 8, kBelow + 48, width - 16, 8, WS_CHILD | WS_VISIBLE | WS_BORDER, 0},
      Centred(CSplashWindow::kRightsId, kBelow + 62, width, 10, L"Copyright (C) Skarvel. All rights reserved."),
  };
  return FontDialogTemplate(id, WS_POPUP | WS_BORDER, L"", width, kBelow + 76, std::move(items));
}

void SetText(HWND window, int id, const std::wstring& text) {
  if (HWND control = GetDlgItem(window, id)) SetWindowText(control, text);
}

// Gives 0 when the template has no such control, so a template without a progress bar still works
// and GetProgress then reports 0.
LRESULT SendToItem(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(window, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

}  // namespace

void RegisterSplashTemplates() {
  RegisterDialogTemplate(SplashTemplate(kSplashWindowPortrait, 150));
  RegisterDialogTemplate(SplashTemplate(kSplashWindowLandscape, 200));
  RegisterDialogTemplate(SplashTemplate(kSplashWindowTall, 150));
}

CSplashWindow::CSplashWindow(std::wstring title, HWND parent, uint32_t minimumMs, HWND owner)
    : m_title(std::move(title)), m_parent(parent), m_minimumMs(minimumMs), m_owner(owner) {}

// Goes through Close, so destroying a shown splash can also block for the rest of the minimum
// time.
CSplashWindow::~CSplashWindow() { Close(); }

intptr_t CSplashWindow::SplashProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The object arrives only with WM_INITDIALOG, so it is kept in the window's user data for
    // later messages. Messages before this one find null there and go to the default handling.
    SetWindowLong(window, GWL_USERDATA, lParam);
    if (auto* splash = reinterpret_cast<CSplashWindow*>(lParam)) splash->OnOpen(window);
    return 1;
  }
  auto* splash = reinterpret_cast<CSplashWindow*>(GetWindowLong(window, GWL_USERDATA));
  return message == WM_PAINT && splash && splash->OnPaint(window) ? 1 : 0;
}

// The texts translated; a picture named by the template's hidden control
// replaces the window's own texts.
void CSplashWindow::OnOpen(HWND window) {
  // Runs inside CreateDialogIndirectParam, before Show has stored the handle in m_window, so
  // everything here must use the window parameter.
  TranslateWindowTexts(window);
  ShowProductPicture(window);
  HWND named = GetDlgItem(window, kSplashPictureId);
  if (!named) return;
  ShowWindow(named, SW_HIDE);
  const std::wstring name = GetWindowText(named).substr(0, kMaxPictureName);
  const std::wstring path = SplashPicturePath(GetProgramFolder(), name);
  if (path.empty()) return;
  m_picture = LoadSplashPicture(path);
  if (!m_picture) return;
  // The controls are hidden only once the picture is decoded, so a missing or unreadable file
  // leaves the ordinary texts in view. Hidden controls keep their text and place, which the
  // painting uses.
  for (int id : kPictureTexts)
    if (HWND control = GetDlgItem(window, id)) ShowWindow(control, SW_HIDE);
  if (HWND own = GetDlgItem(window, kProductPictureControl)) ShowWindow(own, SW_HIDE);
}

bool CSplashWindow::OnPaint(HWND window) {
  // Must come before BeginPaint, which would use up the update region the default painting still
  // needs.
  if (!m_picture) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  PaintSplashPicture(window, dc, *m_picture, kPictureTexts, static_cast<int>(std::size(kPictureTexts)));
  EndPaint(window, &ps);
  return true;
}

void CSplashWindow::Show(int stepCount) {
  m_count = stepCount;
  m_counter = 0;
  if (m_window) {
    UpdateProgress();
    return;
  }
  const auto found = FindDialogTemplate(SelectDialogTemplate(kSplashWindowPortrait, kSplashWindowLandscape, kSplashWindowTall));
  if (!found) return;
  // The measured font goes into a local copy, which leaves the template that was found as it is.
  DialogTemplate tmpl = *found;
  ApplyMeasuredFont(DialogFont(), tmpl);
  m_window = CreateDialogIndirectParam(tmpl, m_parent, &SplashProc, reinterpret_cast<LPARAM>(this));
  if (!m_window) return;
  CenterWindow(m_window, m_parent, false);
  // Shown over the screen without taking the pilot's input from what is active.
  ShowWindow(m_window, SW_SHOWNA);
  SetText(m_window, kTitleId, m_title);
  SetText(m_window, kVersionId, GetProductVersionLine());
  // m_picture is already settled, as OnOpen ran during the creation. The owner's visibility is
  // noted before hiding, so Close does not show an owner that was hidden all along.
  if (m_owner && m_picture) {
    m_ownerWasVisible = IsWindowVisible(m_owner);
    ShowWindow(m_owner, SW_HIDE);
  }
  // With the range 0 to 100 the bar's position is the percentage itself.
  SendToItem(m_window, kProgressId, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  UpdateProgress();
  m_openedTick = GetTickCount();
}

void CSplashWindow::SetTitle(const std::wstring& title) {
  // Kept even without a window, as Show puts m_title into the control when it opens.
  m_title = title;
  if (!m_window) return;
  SetText(m_window, kTitleId, m_title);
  SetText(m_window, kVersionId, GetProductVersionLine());
  // Over a picture the title and version controls are hidden, so their new text appears only when
  // OnPaint draws the window again.
  InvalidateRect(m_window, nullptr, true);
  UpdateWindow(m_window);
}

void CSplashWindow::SetStatusText(const std::wstring& text) {
  if (!m_window) return;
  ++m_counter;
  SetText(m_window, kStatusId, text);
  // Over a picture the hidden control's place is painted again with the new text.
  if (HWND status = GetDlgItem(m_window, kStatusId); status && m_picture) {
    RECT r;
    // The rectangle comes in screen coordinates; only its corner is converted and the size is
    // added again. Nothing is erased, since the picture covers the area anyway, and UpdateProgress
    // below forces the painting.
    GetWindowRect(status, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(m_window, &topLeft);
    RECT area{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
    InvalidateRect(m_window, &area, false);
  }
  UpdateProgress();
}

void CSplashWindow::SetStatusTextId(CSplashWindow* splash, int32_t textId, const wchar_t* english) {
  if (splash) splash->SetStatusText(TranslatedText(textId, english));
}

void CSplashWindow::SetStep(int counter) {
  m_counter = counter;
  UpdateProgress();
}

void CSplashWindow::UpdateProgress() {
  if (!m_window) return;
  if (m_count != 0) {
    // Adding 0.5 rounds to the nearest whole: step 1 of 3 gives 33, step 2 gives 67. A count of 0
    // is kept out, as it would divide by zero, and leaves the bar where it is.
    const int percent = static_cast<int>((m_counter * 100.0) / m_count + 0.5);
    SendToItem(m_window, kProgressId, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  }
  UpdateWindow(m_window);
}

int CSplashWindow::GetProgress() const {
  return m_window ? static_cast<int>(SendToItem(m_window, kProgressId, PBM_GETPOS, 0, 0)) : 0;
}

void CSplashWindow::Close() {
  if (!m_window) return;
  // The unsigned difference stays right when the tick counter wraps: opened at 0xFFFFFFF0 and now
  // at 0x10 gives 32 ms. Sleeping in slices of 50 ms can overrun the minimum by about one slice.
  while (GetTickCount() - m_openedTick < m_minimumMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kCloseSleepMs));
  DestroyWindow(m_window);
  m_window = nullptr;
  m_picture.reset();
  // The owner may have been destroyed while the splash was up, hence IsWindow.
  if (m_owner && m_ownerWasVisible && IsWindow(m_owner)) ShowWindow(m_owner, SW_SHOW);
  m_ownerWasVisible = false;
}
