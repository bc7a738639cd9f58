/*
 * Edits the wizard's task through a list that Refresh rebuilds from the task after a change, so
 * the task and not the list holds the data. PreTranslateMessage sees keys before the list does and
 * hands them to OnKeyDown and TypeAhead, which give the selected point a waypoint from m_snapshot.
 * The snapshot is a referenced copy of the loaded waypoints, renewed on activation and after the
 * options close; m_matched is an index into it and is void once it is replaced. While a dialog of
 * the page is open, m_keysOff stops this key handling.
 */
#include "wizard/pages/WizPageTask.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "app/ui/shell/Gesture.h"
#include "app/ui/shell/ShellUtils.h"
#include "core/geo/Geodesy.h"
#include "core/locale/Localization.h"
#include "core/settings/GlobalXmlStore.h"
#include "dialogs/app/task/TaskCopyDlg.h"
#include "dialogs/app/task/TaskPointDlg.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/tasks/NamedTask.h"
#include "wizard/declaration/WizardDeclaration.h"
#include "wizard/options/WizardOptions.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/PageMessages.h"
#include "wizard/pages/Wizard.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;
using namespace wizui;

// Some of these messages come from the page itself: StepPoint posts kMsgRefreshTask, and a held
// press on the list posts kEditPoint, so it ends in OnEdit.
BEGIN_MESSAGE_MAP(CWizPageTask, CWizardPage)
  ON_MESSAGE(kMsgRefreshTask, OnRefresh)
  ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
  ON_COMMAND(kInsertPoint, OnInsert)
  ON_COMMAND(kEditPoint, OnEdit)
  ON_COMMAND(kDeletePoint, OnDelete)
  ON_COMMAND(kLoadTask, OnLoad)
END_MESSAGE_MAP()

namespace {

constexpr double kSameWaypoint = 1000.0;  // m: a point still names the waypoint it was made from
constexpr int kLongPress = 10;             // repeats before Left and Right take big steps

CListCtrl* WizPageTaskListOf(const CWnd* page) { return static_cast<CListCtrl*>(page->GetDlgItem(kTaskList)); }

// An empty start matches any text; a start longer than the text never matches.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view start) {
  if (start.size() > text.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (std::towupper(text[i]) != std::towupper(start[i])) return false;
  return true;
}

// With equal lengths, a matching start is a match of the whole text.
bool EqualNoCase(std::wstring_view a, std::wstring_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

}  // namespace

CWizPageTask::CWizPageTask(CWizard& wizard)
    : CWizardPage(wizard, kTaskTemplate, L"Uploadflightdeclaration"), m_list(wizard.Task()) {}

CWizPageTask::~CWizPageTask() { ReleaseSnapshot(); }

void CWizPageTask::OnInitPage() {
  m_list.SubclassDlgItem(kTaskList, this);
  CListCtrl* list = WizPageTaskListOf(this);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RECT client{};
  list->GetClientRect(&client);
  list->InsertColumn(0, L"#", LVCFMT_LEFT, client.Width() / 6);
  // The two widths stay within the client area: 240 pixels give 40 and 198, leaving 2 over.
  list->InsertColumn(1, TranslatedText(45139, L"Point"), LVCFMT_LEFT, client.Width() * 5 / 6 - 2);
  m_listPlace.Remember(m_list);
  m_list.SetTypedHandler([this](wchar_t c) { TypeAhead(c); });
}

LRESULT CWizPageTask::OnSettingChange(WPARAM what, LPARAM) {
  // The message can arrive before OnInitPage has attached the list, when there is no window to
  // place.
  if (m_list.m_hWnd) m_listPlace.OnSettingChange(m_list, what);
  return 0;
}

void CWizPageTask::OnSetActive(bool again) {
  CWizardPage::OnSetActive(again);
  PostMessage(kMsgEnableNext, 1);
  // What was typed and not sent is replaced by the file's task.
  ReadDeclarationFile(m_wizard.Settings().fileDecl, m_wizard.Task());
  // Must come before the test for an empty snapshot below, which decides whether to ask for a
  // waypoint file.
  TakeSnapshot();
  Refresh();
  if (m_snapshot.empty() &&
      AskYesNo(TranslatedText(45503, L"No waypoints loaded. Do you want to select waypoint file now?")))
    PostMessage(WM_COMMAND, kOptions, 0);
}

int CWizPageTask::OptionsStartPage() const { return wizopt::kFilesPage; }

void CWizPageTask::OnOptionsClosed(bool) {
  TakeSnapshot();
  Refresh();
}

// Runs whichever way the page is left, so Back normalises the task too.
void CWizPageTask::OnKillActive() { NormaliseDeclaredTask(m_wizard.Task()); }

void CWizPageTask::OnPrevPage(int& index) { index = kPagePilot; }

void CWizPageTask::OnNextPage(int& index) { index = kPageProgress; }

void CWizPageTask::ReleaseSnapshot() {
  for (CWpItem* item : m_snapshot) item->Release();
  m_snapshot.clear();
}

// Items that GetAt does not deliver are left out, so an index into m_snapshot need not be the
// container's index.
void CWizPageTask::TakeSnapshot() {
  ReleaseSnapshot();
  CWpContainerBase* waypoints = GetWpContainer();
  const int32_t count = waypoints->GetCount();
  for (int32_t i = 0; i < count; ++i)
    if (auto* item = static_cast<CWpItem*>(waypoints->GetAt(i, ITF_LOCK_NONE, kWpItemTimeout))) m_snapshot.push_back(item);
  const int n = static_cast<int>(m_snapshot.size());
  // The big step grows with the square root of the count and stops at 10: 50 waypoints give 7, 400
  // give 10. An empty snapshot gives 1.
  m_step = n == 0 ? 1 : std::min(10, static_cast<int>(std::sqrt(static_cast<double>(n))));
  m_repeat = 0;
  m_stepping = false;
  // The typed start and the match belong to the old snapshot and would point at wrong waypoints in
  // the new one.
  m_typed.clear();
  m_matched = -1;
}

LRESULT CWizPageTask::OnRefresh(WPARAM, LPARAM) {
  Refresh();
  return 0;
}

void CWizPageTask::Refresh() {
  CNamedTask& task = m_wizard.Task();
  task.UpdateStatistics();
  CListCtrl* list = WizPageTaskListOf(this);
  // Read before DeleteAllItems, which loses the selection.
  const int selected = SelectedRow();
  const int count = task.GetCount();
  list->DeleteAllItems();
  // Runs one past the last point to add the empty row; that row has no point to fetch.
  for (int i = 0; i <= count; ++i) {
    list->InsertItem(i, i < count ? std::to_wstring(i + 1) : L"");
    if (i == count) continue;
    if (CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_SHARED)) {
      list->SetItemText(i, 1, point->name);
      // GetPoint returned the point locked and referenced, so both are given back, the lock first
      // while the point is still held.
      point->Unlock(ITF_LOCK_SHARED);
      point->Release();
    }
  }
  // Keeps the row number, not the point: after a deletion the following point is selected. With no
  // selection the first row is taken; a number beyond the end falls back to the empty row.
  const int row = selected < 0 ? 0 : std::min(selected, count);
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row);
  list->SetFocus();
  SetWindowTitle(m_hWnd, task.name.empty() ? Caption() : task.name);
}

int CWizPageTask::SelectedRow() const { return WizPageTaskListOf(this)->GetNextItem(-1, LVNI_SELECTED); }

// The caller must release the result. It is null when no row is selected, or on the empty row
// without create.
CTaskRunPoint* CWizPageTask::SelectedPoint(bool create) {
  CNamedTask& task = m_wizard.Task();
  const int row = SelectedRow();
  if (row < 0) return nullptr;
  if (row >= task.GetCount()) {
    if (!create) return nullptr;
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    task.AddPoint(point);
    // Gives up the reference from Alloc; the point is fetched again from the task below.
    point->Release();
    Refresh();
    // The new point takes the place of the empty row: with 3 points and row 3 selected, the count
    // becomes 4 and the point is row 3.
    WizPageTaskListOf(this)->SetItemState(task.GetCount() - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  return task.GetPoint(SelectedRow(), ITF_LOCK_NONE);
}

void CWizPageTask::OnInsert() {
  CNamedTask& task = m_wizard.Task();
  const int row = SelectedRow();
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  // Inserts before the selected point; on the empty row, or with no selection, the point goes to
  // the end.
  task.InsertAt(row < 0 || row > task.GetCount() ? task.GetCount() : row, point);
  point->Release();
  Refresh();
}

// The point editor on the selected point; without one (or on the empty last
// row) on a new point at the end.
void CWizPageTask::OnEdit() {
  CNamedTask& task = m_wizard.Task();
  int row = SelectedRow();
  if (row < 0 || row >= task.GetCount()) {
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    task.AddPoint(point);
    point->Release();
    row = task.GetCount() - 1;
  }
  m_keysOff = true;
  {
    // The inner block destroys the editor before keys are accepted again and the list is rebuilt.
    CTaskPointDlg editor(this, row, nullptr, &m_wizard.EditedTask());
    editor.DoModal();
  }
  m_keysOff = false;
  // The editor may have changed the point, so the next character starts a new name.
  m_typed.clear();
  Refresh();
  WizPageTaskListOf(this)->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CWizPageTask::OnDelete() {
  const int row = SelectedRow();
  CNamedTask& task = m_wizard.Task();
  if (row < 0 || row >= task.GetCount()) return;
  m_keysOff = true;
  const bool yes = AskYesNo(TranslatedText(45141, L"Delete point?"));
  m_keysOff = false;
  if (!yes) return;
  task.RemoveAt(row);
  Refresh();
}

// A stored task (a route of the waypoint file) becomes the declared task.
void CWizPageTask::OnLoad() {
  CTaskCopyDlg chooser(this);
  m_keysOff = true;
  const bool ok = chooser.DoModal() == IDOK;
  m_keysOff = false;
  if (ok) {
    if (CRteBase* route = chooser.GetChosenRoute()) {
      m_wizard.Task().CopyRoute(*route);
      // The chosen route arrives with a shared lock and a reference; both are returned once it is
      // copied.
      route->Unlock(ITF_LOCK_SHARED);
      route->Release();
    }
  }
  Refresh();
}

// The waypoint of the point's name nearest to it within 1000 m, or -1.
int CWizPageTask::MatchingWaypoint(const CTaskRunPoint& point) const {
  int best = -1;
  // Starting at the limit makes one comparison serve both purposes: a waypoint must be nearer than
  // 1000 m and nearer than the best so far. Of namesakes at 800 m and 300 m the second wins; at
  // equal distance the earlier one stays.
  double bestDistance = kSameWaypoint;
  for (size_t i = 0; i < m_snapshot.size(); ++i) {
    const CWpItem& wp = *m_snapshot[i];
    if (!EqualNoCase(wp.GetName(), point.name)) continue;
    double distance = 0, bearing = 0;
    if (!DistanceBearing(distance, bearing, point.longitude, point.latitude, wp.longitude, wp.latitude)) continue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void CWizPageTask::StepPoint(int n) {
  CTaskRunPoint* point = SelectedPoint(true);
  if (!point) return;
  int index = MatchingWaypoint(*point);
  const int count = static_cast<int>(m_snapshot.size());
  // Wraps at both ends; the added count corrects the negative remainder C++ gives. With 5
  // waypoints, index 0 and n = -1 lead to 4, index 4 and n = 3 to 2. An unmatched point (-1) goes
  // to the first waypoint with n = 1.
  if (n != 0 && count > 0) index = ((index + n) % count + count) % count;
  if (index >= 0 && index < count) {
    point->SetWaypoint(m_snapshot[static_cast<size_t>(index)], true);
    m_matched = index;
    m_matchedRow = SelectedRow();
  }
  point->Release();
  // Posted, so the rows are rebuilt after the current key message has been handled.
  PostMessage(kMsgRefreshTask);
}

void CWizPageTask::TypeAhead(wchar_t c) {
  // Typing on another row starts a new name.
  if (SelectedRow() != m_matchedRow) m_typed.clear();
  const bool wasEmpty = m_typed.empty();
  if (c == VK_BACK) {
    if (!m_typed.empty()) m_typed.pop_back();
  } else {
    m_typed.push_back(c);
  }
  if (m_typed.empty()) {
    if (wasEmpty) return;
    // The last typed character was taken back: the point returns to what it was before typing.
    // Nothing is created on the empty row.
    if (CTaskRunPoint* point = SelectedPoint(false)) {
      point->CopyFrom(m_kept, true);
      point->Release();
    }
    Refresh();
    return;
  }
  auto found = std::find_if(m_snapshot.begin(), m_snapshot.end(),
                            [&](const CWpItem* wp) { return StartsWithNoCase(wp->GetName(), m_typed); });
  if (found == m_snapshot.end()) {
    // No waypoint starts this way, so the character is dropped and the point stays: if LA matches
    // and LAX does not, the typed text remains LA.
    m_typed.pop_back();
    return;
  }
  CTaskRunPoint* point = SelectedPoint(true);
  if (!point) return;
  // Must precede SetWaypoint, and happens just for the first character; later the point already
  // holds a typed match.
  if (wasEmpty) m_kept.CopyFrom(*point, true);
  point->SetWaypoint(*found, true);
  point->Release();
  m_matchedRow = SelectedRow();
  // Sets m_matched, so that Left and Right go on from the waypoint just typed, and posts the
  // refresh.
  StepPoint(0);
}

// True means the key is used up. On a point not yet matched, Left and Right do nothing until the
// count passes 10, so a short press cannot replace it. The 11th repeat sets the count back to 1
// and moves one waypoint; further repeats move singly until the count passes 10 again, then by
// m_step.
bool CWizPageTask::OnKeyDown(unsigned key, int repeat) {
  m_repeat += repeat;
  if (SelectedRow() != m_matchedRow) m_matched = -1;
  if (key == VK_RETURN) return true;
  if (key != VK_LEFT && key != VK_RIGHT) return false;
  if (m_repeat > kLongPress || m_matched >= 0) {
    if (m_matched < 0) m_repeat = 1;
    m_stepping = true;
    // Stepping ends the typed name, so the next character keeps a fresh copy of the point.
    m_typed.clear();
    const int n = m_repeat > kLongPress ? m_step : 1;
    StepPoint(key == VK_LEFT ? -n : n);
  }
  return true;
}

bool CWizPageTask::PreTranslateMessage(MSG* msg) {
  const bool ours = msg->hwnd == m_hWnd || (msg->hwnd && IsChild(m_hWnd, msg->hwnd));
  // A held press on a row (the list selects it first) edits that point.
  if (ours && !m_keysOff && msg->message == WM_LBUTTONDOWN && msg->hwnd == WizPageTaskListOf(this)->m_hWnd) {
    // The message is delivered here so the list selects the row before the press is timed;
    // returning true below keeps it from being delivered twice.
    DispatchMessage(msg);
    if (IsWindow(msg->hwnd) && RecognizeTapAndHold(msg->hwnd, GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam), false))
      PostMessage(WM_COMMAND, kEditPoint, 0);
    return true;
  }
  if (ours && IsWindowVisible() && !m_keysOff) {
    // The low 16 bits of lParam hold the repeat count; at least 1 is counted.
    if (msg->message == WM_KEYDOWN && OnKeyDown(static_cast<unsigned>(msg->wParam), std::max(1, static_cast<int>(msg->lParam & 0xFFFF))))
      return true;
    if (msg->message == WM_KEYUP) {
      // Releasing a key ends the run, so the next press starts with single steps.
      m_repeat = 0;
      m_stepping = false;
    }
    // An auto-repeated character goes on to the list.
    if (msg->message == WM_CHAR && !(msg->lParam & (1u << 30))) {
      TypeAhead(static_cast<wchar_t>(msg->wParam));
      return true;
    }
  }
  return CWizardPage::PreTranslateMessage(msg);
}
