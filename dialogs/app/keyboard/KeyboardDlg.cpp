/*
 * Runs the keyboard between a working text, m_text, and the target control. At the start it asks
 * the target by message whether it takes waypoints, otherwise for its text, and adopts an edit's
 * limits. A typed key first reads the edit's selection back, then changes m_text, looks up a name
 * in waypoint mode and shows the result with fresh key hints. OK sends the text or the waypoint to
 * the target; Cancel leaves its content alone.
 */
#include "dialogs/app/keyboard/KeyboardDlg.h"

#include <algorithm>

#include "app/ui/shell/UiMessages.h"
#include "core/locale/Localization.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/app/common/SoftKeyArea.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/input_panel.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/taskpoint/OzPoint.h"

using namespace plat;

namespace {

// To the target: 0 its text, 1 take this text, 2 takes waypoints? (lParam 1)
// or its waypoint (lParam 0), 3 take this waypoint.
constexpr UINT kKeyboardQuery = 0x47D;
constexpr WPARAM kQueryWaypoint = 2;
constexpr WPARAM kKeyboardDlgTakeWaypoint = 3;
// A target's point is looked for under its name this close to it (m).
constexpr double kKeyboardDlgSamePointDistance = 1000;
// A target that answers query 0 must fit its text, closing zero included, into this many
// characters.
constexpr int kTextBuffer = 300;
constexpr int kKeyboardDlgGap = 1;
// Docked, the keyboard takes this share (in fifths) of the work area's height,
// and the field it types into must show this many pixels above it.
constexpr int kDockedFifths = 3;
constexpr int kDockedFieldShown = 20;

// The keys' places, row by row, as key indices of the layouts (-1 backspace,
// -2 "<<", -3 ">>"); the space key is three wide.
const int kKeyboardDlgRows[][11] = {
    {27, 28, 29, 30, 31, 32, 33, 34, 35, 26, -100},
    {16, 22, 4, 17, 19, 24, 20, 8, 14, 15, -100},
    {0, 18, 3, 5, 6, 7, 9, 10, 11, -1, -100},
    {36, 25, 23, 2, 21, 1, 13, 12, 41, -100},
    {-2, 37, 39, 42, 38, 40, -3, -100},
};

// The character keys take ids 1070 to 1112, right up to kPrevNameId at 1113, so kKeyCount cannot
// grow without moving the ids above it.
int IdOf(int key) { return key == -1 ? kBackspaceId : key == -2 ? kPrevNameId : key == -3 ? kNextNameId : kFirstKeyId + key; }

plat::DialogTemplate KeyboardTemplate(int id) {
  dlgt::Items items = {dlgt::TextEdit(kKeyboardEditId, 2, 2, 150, 14),
                       dlgt::Label(kKeyboardReasonId, 2, 18, 150, 9, L""),
                       dlgt::Button(kBackspaceId, 0, 0, 14, 14, L"<"),
                       dlgt::Button(kPrevNameId, 0, 0, 14, 14, L"<<"),
                       dlgt::Button(kNextNameId, 0, 0, 14, 14, L">>")};
  // The character keys start without place or caption; LayoutKeys and LabelKeys supply them.
  for (int key = 0; key < kKeyCount; ++key) items.push_back(dlgt::Button(kFirstKeyId + key, 0, 0, 14, 14, L""));
  return dlgt::Dialog(id, L"Keyboard", 156, 120, std::move(items));
}

}  // namespace

void RegisterKeyboardTemplates() {
  for (int id : {151, 10016, 11016}) RegisterDialogTemplate(KeyboardTemplate(id));
  RegisterMenuResource(kKeyboardMenuBar, {MenuItemTemplate{L"     OK     ", IDOK, 0, {}},
                                          MenuItemTemplate{L"     Cancel     ", IDCANCEL, 0, {}},
                                          MenuItemTemplate{L"     Page     ", kPageId, 0, {}}});
}

CKeyboardDlg::CKeyboardDlg(CWnd* parent, HWND target, bool fullScreen) : CVtxDialog(151, parent), m_target(target) {
  SetTemplate(151, 10016, 11016);
  SetMenuBarId(kKeyboardMenuBar);
  SetHideKeyboardButton(true);
  SetAutoClose(0, false);
  m_bFullScreen = fullScreen;
  // The keys keep their own captions.
  SetTranslationFilter([](int) { return false; });
}

CKeyboardDlg::~CKeyboardDlg() {
  Undock();
  if (m_bigFont) DeleteObject(m_bigFont);
  if (m_waypoints) m_waypoints->Release();
}

// Docked once the base has made it full screen: the keys lay themselves out anew.
bool CKeyboardDlg::OnInitDialog() {
  const bool result = CVtxDialog::OnInitDialog();
  DockUnderTarget();
  return result;
}

bool CKeyboardDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  if (!m_kbTitle.empty()) SetWindowText(m_kbTitle);
  // A target that is already gone is dropped, and the keyboard goes on with a text of its own.
  if (m_target && !plat::IsWindow(m_target)) m_target = nullptr;
  std::wstring text;
  // Waypoints are asked about first, because that mode sets its own text. A target that returns 0
  // to both queries is read through its window text.
  if (m_target && plat::SendMessage(m_target, kKeyboardQuery, kQueryWaypoint, 1)) {
    StartWaypointMode();
  } else if (m_target) {
    wchar_t buffer[kTextBuffer] = {};
    if (plat::SendMessage(m_target, kKeyboardQuery, 0, reinterpret_cast<LPARAM>(buffer)))
      text = buffer;
    else
      text = plat::GetWindowText(m_target);
    if (plat::GetClassName(m_target) == L"Edit") {
      const DWORD style = static_cast<DWORD>(plat::GetWindowLong(m_target, GWL_STYLE));
      m_readOnly = (style & ES_READONLY) != 0;
      CWnd* edit = GetDlgItem(kKeyboardEditId);
      if (m_readOnly && edit) edit->SendMessage(EM_SETREADONLY, 1, 0);
      if ((style & ES_PASSWORD) && edit) edit->SendMessage(EM_SETPASSWORDCHAR, L'*', 0);
      const LRESULT limit = plat::SendMessage(m_target, EM_GETLIMITTEXT, 0, 0);
      // A limit of 0, or of 0x7FFFFFFE and more, is passed on as 0, which means no maximum to
      // CKeyboardText; a limit of 8 stays 8.
      m_text.SetLimits(limit > 0 && limit < 0x7FFFFFFE ? static_cast<size_t>(limit) : 0, (style & ES_NUMBER) != 0);
    }
  }
  // In waypoint mode the text already holds the current name, which the empty string here must not
  // overwrite.
  if (!m_waypoints) m_text.SetText(text);
  for (int id : {kPrevNameId, kNextNameId})
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(m_waypoints != nullptr);
  LayoutKeys();
  LabelKeys();
  ShowText();
  return false;
}

// Over a dialog the keyboard is the input panel at the bottom of the screen,
// so the pilot sees the field it types into; a field the panel would cover
// (or none) gets the whole screen.
void CKeyboardDlg::DockUnderTarget() {
  // With no target or no parent, or directly over the main window, the keyboard keeps the full
  // screen.
  if (!m_target || !m_pParentWnd || m_pParentWnd->m_hWnd == GetMainWindow()) return;
  RECT panel{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &panel, 0);
  panel.top = panel.bottom - panel.Height() * kDockedFifths / 5;
  RECT field{};
  plat::GetWindowRect(m_target, &field);
  // On a work area from 0 to 480 the panel is 288 high and starts at 192. A field 24 high at 170
  // needs room down to 190, so the keyboard docks; at 180 it needs 200, and the full screen stays.
  if (field.top + std::min(static_cast<int>(field.Height()), kDockedFieldShown) > panel.top) return;
  MoveWindow(panel);
  m_docked = true;
  plat::ShowInputPanel(panel);
}

// OnOK, OnCancel, WM_DESTROY and the destructor all come here. The flag turns repeated calls into
// no-ops, and clearing it before the panel is hidden covers a nested call as well.
void CKeyboardDlg::Undock() {
  if (!m_docked) return;
  m_docked = false;
  plat::HideInputPanel();
}

void CKeyboardDlg::StartWaypointMode() {
  SetWindowText(TranslatedText(45700, L"Please select waypoint"));
  m_waypoints = new CWpEnumMid(GetWpContainer());
  m_waypoints->Refresh(GetWpContainer());
  m_waypoints->Sort(kSortName, true, 0);
  const int32_t count = m_waypoints->GetCount();
  m_names.reserve(static_cast<size_t>(count));
  // An item that cannot be had still adds an empty name, because m_names and the sorted snapshot
  // share their indices. The lock and the reference that come with an item are given back before
  // the next one.
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* wp = m_waypoints->GetItem(i, ITF_LOCK_SHARED);
    m_names.emplace_back(wp ? std::wstring(wp->GetDisplayName()) : std::wstring());
    if (wp) {
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
    }
  }
  // The target answers with a locked and referenced point, or null. Both are given back at the
  // end, whether or not a name was found.
  auto* current = reinterpret_cast<CTargetPoint*>(plat::SendMessage(m_target, kKeyboardQuery, kQueryWaypoint, 0));
  if (!current) return;
  // A task point stands on its zone's centre; a waypoint on its own place.
  if (const auto* point = dynamic_cast<const COzPoint*>(current)) {
    m_current = m_waypoints->FindNearestByName(point->name, point->zone.longitude, point->zone.latitude,
                                               kKeyboardDlgSamePointDistance, false);
  } else if (const auto* wp = dynamic_cast<const CWpBase*>(current)) {
    m_current = m_waypoints->FindNearestByName(wp->GetName(), wp->longitude, wp->latitude, kKeyboardDlgSamePointDistance, false);
  }
  if (m_current >= 0) m_text.SetText(m_names[static_cast<size_t>(m_current)]);
  current->Unlock(ITF_LOCK_SHARED);
  current->Release();
}

// Completion searches for the text before the caret and takes over the name's own spelling: after
// "AL", "ALPHA" is put in with the anchor at 5 and the caret at 2, so the next key replaces "PHA".
// Without a match the typed text stays and no waypoint is current. After a backspace the whole
// text is just looked up; completing it would bring the deleted letters straight back.
void CKeyboardDlg::FindWaypoint(bool complete) {
  const size_t caret = std::min(m_text.Caret(), m_text.Text().size());
  const std::wstring prefix = m_text.Text().substr(0, caret);
  m_current = FirstNameWithPrefix(m_names, complete ? std::wstring_view(prefix) : std::wstring_view(m_text.Text()));
  if (!complete || m_current < 0) return;
  const std::wstring& name = m_names[static_cast<size_t>(m_current)];
  m_text.SetText(name);
  m_text.Select(name.size(), caret);
}

void CKeyboardDlg::StepWaypoint(int step) {
  if (!m_waypoints) return;
  const int from = m_current < 0 ? 0 : m_current;
  // With no current name, ">>" goes to the first one, while "<<" counts back from index 0 through
  // WrapIndex.
  m_current = m_current < 0 && step > 0 ? 0 : m_waypoints->WrapIndex(from, step);
  m_text.SetText(m_current >= 0 ? m_names[static_cast<size_t>(m_current)] : std::wstring());
  ShowText();
}

void CKeyboardDlg::UpdateKeyHints() {
  if (!m_waypoints) return;
  // The next key goes in where the selection starts, so the hints depend on the text before that
  // point: "ALPHA" with "PHA" selected gives "AL".
  const size_t start = std::min({m_text.Caret(), m_text.Anchor(), m_text.Text().size()});
  const auto& flags = m_hints.Update(m_names, std::wstring_view(m_text.Text()).substr(0, start), m_layout);
  for (int key = 0; key < kKeyCount; ++key)
    if (CWnd* b = GetDlgItem(kFirstKeyId + key)) b->EnableWindow(flags[static_cast<size_t>(key)]);
}

// Null is sent too, which tells the target that no name is current. The lock and the reference are
// held until SendMessage returns, so they cover the target's whole handling of the message.
void CKeyboardDlg::HandOverWaypoint() {
  CWpItem* wp = m_current >= 0 ? m_waypoints->GetItem(m_current, ITF_LOCK_SHARED) : nullptr;
  plat::SendMessage(m_target, kKeyboardQuery, kKeyboardDlgTakeWaypoint, reinterpret_cast<LPARAM>(wp));
  if (!wp) return;
  wp->Unlock(ITF_LOCK_SHARED);
  wp->Release();
}

void CKeyboardDlg::LayoutKeys() {
  const RECT client = ClientAboveSoftKeys(*this);
  const int width = client.Width();
  const int height = client.Height();
  if (width <= 0 || height <= 0) return;
  const int rows = static_cast<int>(std::size(kKeyboardDlgRows));
  // The text and the reason line take two key heights; the keys share the rest.
  const int keyHeight = std::max(8, (height - 2 * kKeyboardDlgGap) / (rows + 2));
  if (CWnd* edit = GetDlgItem(kKeyboardEditId)) edit->MoveWindow(kKeyboardDlgGap, kKeyboardDlgGap, width - 2 * kKeyboardDlgGap, keyHeight, false);
  if (CWnd* reason = GetDlgItem(kKeyboardReasonId))
    reason->MoveWindow(kKeyboardDlgGap, kKeyboardDlgGap + keyHeight, width - 2 * kKeyboardDlgGap, keyHeight, false);
  // The longest rows have ten keys: a width of 240 gives 23, so a plain key is 22 wide and the
  // space key 68.
  const int keyWidth = (width - kKeyboardDlgGap) / 10;
  for (int r = 0; r < rows; ++r) {
    const int top = kKeyboardDlgGap + (r + 2) * keyHeight;
    int x = kKeyboardDlgGap;
    for (int k = 0; kKeyboardDlgRows[r][k] != -100; ++k) {
      const int key = kKeyboardDlgRows[r][k];
      const int span = key == 42 ? 3 : 1;
      if (CWnd* b = GetDlgItem(IdOf(key))) b->MoveWindow(x, top, keyWidth * span - kKeyboardDlgGap, keyHeight - kKeyboardDlgGap, false);
      x += keyWidth * span;
    }
  }
  // Keys as large as the cells allow.
  if (!m_bigFont) {
    // Made at the first layout with room and kept for later sizes; the destructor deletes it.
    LOGFONTW font{};
    CWnd* first = GetDlgItem(kFirstKeyId);
    if (first && GetObject(first->GetFont(), sizeof font, &font)) {
      // Cells 45 high and 23 wide give min(27, 12) = 12. A negative height asks GDI for the
      // character height rather than the cell height.
      font.lfHeight = -std::max(8, std::min(keyHeight * 3 / 5, keyWidth * 5 / 9));
      font.lfWidth = 0;
      m_bigFont = CreateFontIndirect(&font);
    }
    // Relies on the ids from 1069 to 1114 forming one block: backspace, the character keys, then
    // the two name keys.
    for (int id = kBackspaceId; id <= kNextNameId && m_bigFont; ++id)
      if (CWnd* b = GetDlgItem(id)) b->SetFont(m_bigFont, false);
    if (CWnd* edit = GetDlgItem(kKeyboardEditId); edit && m_bigFont) edit->SetFont(m_bigFont, false);
  }
  // The controls were moved without repainting, so one redraw here covers them together.
  Invalidate();
}

void CKeyboardDlg::LabelKeys() {
  for (int key = 0; key < kKeyCount; ++key)
    if (CWnd* b = GetDlgItem(kFirstKeyId + key)) b->SetWindowText(KeyCaption(m_layout, key));
}

void CKeyboardDlg::ShowText() {
  CWnd* edit = GetDlgItem(kKeyboardEditId);
  if (!edit) return;
  // Setting the text resets the edit's selection, so it has to come before EM_SETSEL.
  edit->SetWindowText(m_text.Text());
  // A completion shows selected, so the next key replaces it.
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(m_text.Caret()), static_cast<LPARAM>(m_text.Anchor()));
  SetDlgItemText(kKeyboardReasonId, m_text.Refusal());
  UpdateKeyHints();
}

// The pilot may have moved the caret or selected in the edit itself.
void CKeyboardDlg::TakeSelection() {
  CWnd* edit = GetDlgItem(kKeyboardEditId);
  if (!edit) return;
  const std::wstring shown = edit->GetWindowText();
  // SetText moves the caret and clears the refusal, so it is called just for a real difference,
  // and before Select, which clips to the working text.
  if (shown != m_text.Text()) m_text.SetText(shown);
  DWORD start = 0, end = 0;
  edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // EM_GETSEL reports the ends in ascending order, so anchor and caret can come back swapped: 5
  // and 2 return as 2 and 5. Type and Backspace therefore work from the lower and the higher end.
  m_text.Select(start, end);
}

bool CKeyboardDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kFirstKeyId && id < kFirstKeyId + kKeyCount) {
    if (m_readOnly) return true;
    TakeSelection();
    // A refused key leaves the text alone; ShowText then puts the reason under it.
    m_text.Type(KeyCharacter(m_layout, id - kFirstKeyId));
    if (m_waypoints) FindWaypoint(true);
    ShowText();
    return true;
  }
  if (id == kBackspaceId) {
    if (m_readOnly) return true;
    TakeSelection();
    m_text.Backspace();
    if (m_waypoints) FindWaypoint(false);
    ShowText();
    return true;
  }
  if (id == kPageId) {
    // Runs 0, 1, 2 and back to 0. Which keys are enabled depends on the layout, so the hints are
    // worked out again along with the captions.
    m_layout = (m_layout + 1) % kLayoutCount;
    LabelKeys();
    UpdateKeyHints();
    return true;
  }
  if (id == kPrevNameId || id == kNextNameId) {
    StepWaypoint(id == kPrevNameId ? -1 : 1);
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

void CKeyboardDlg::OnOK() {
  if (m_readOnly) return OnCancel();
  TakeSelection();
  // The window is checked again, as it may have gone while the keyboard was open.
  if (m_waypoints && m_target && plat::IsWindow(m_target)) {
    HandOverWaypoint();
  } else if (m_target && plat::IsWindow(m_target)) {
    const std::wstring& text = m_text.Text();
    // A target that returns 0 to the text message gets its window text set instead.
    if (!plat::SendMessage(m_target, kKeyboardQuery, 1, reinterpret_cast<LPARAM>(text.c_str()))) plat::SetWindowText(m_target, text);
  }
  Undock();
  EndDialog(IDOK);
  if (m_target && plat::IsWindow(m_target)) ::SetFocus(m_target);
}

void CKeyboardDlg::OnCancel() {
  Undock();
  EndDialog(IDCANCEL);
  if (m_target && plat::IsWindow(m_target)) ::SetFocus(m_target);
}

LRESULT CKeyboardDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
  // WM_SIZE can arrive before the keys exist, hence the test for the first one.
  if (msg == WM_SIZE && GetDlgItem(kFirstKeyId)) LayoutKeys();
  // Covers a close that went through neither OnOK nor OnCancel.
  if (msg == WM_DESTROY) Undock();
  return result;
}
