#include "programs/mventora/script/ProgramScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/shell/UiGuard.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "drivers/host/DeviceDllList.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/target/TargetThread.h"
#include "input/reader/ReaderThread.h"
#include "mapscreen/minimap/TaskMapCtrl.h"
#include "mapscreen/view/MapTaskTouch.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/PageTexts.h"
#include "mapscreen/view/TargetHandOn.h"
#include "platform/os/text/text.h"
#include "programs/mventora/HostObjects.h"
#include "programs/mventora/MapScreen.h"
#include "programs/mventora/ReceiverRun.h"
#include "programs/mventora/SampleHold.h"
#include "programs/mventora/script/NoticeSteps.h"
#include "programs/mventora/script/ScriptSteps.h"
#include "programs/mventora/script/PoolSteps.h"
#include "programs/mventora/script/ThermalSteps.h"
#include "render/fai/FaiArea.h"
#include "render/mapthread/MapThread.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

bool NoticeQueued(const std::string& text) {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return false;
  const std::wstring wanted = Utf8ToWide(text);
  bool found = false;
  queue->Lock();
  for (const CNotifyMsg* message : queue->GetMessagesLocked())
    found = found || (message->title + L" " + message->body).find(wanted) != std::wstring::npos;
  queue->Unlock();
  return found;
}

// A notice holding text posted after the mark (a posting count), whether or
// not it still shows.
bool NoticePostedSince(uint64_t mark, const std::string& text) {
  CNotifyQueue* queue = GetNotifyQueue();
  return queue && queue->PostedSince(mark, Utf8ToWide(text));
}

uint64_t NoticePostCount() {
  CNotifyQueue* queue = GetNotifyQueue();
  return queue ? queue->GetPostCount() : 0;
}

// The "Target" thread's own copy of the navigation target: "KIND NAME".
bool TargetThreadHolds(const std::string& text) {
  CTargetThread* thread = GetViewTargetThread();
  if (!thread) return false;
  CTargetDataBase target;
  target.Unlock(ITF_LOCK_EXCLUSIVE);
  thread->CopyWorkingTarget(target);
  return std::to_string(target.kind) + " " + WideToUtf8(target.name) == text;
}

int PageIndex() { return g_settings ? g_settings->GetPageIndex() : -100; }

// The map view's last frame showed a fix on the "Map" thread's picture of its
// place (the map drawn before the first fix, where the glider was last seen,
// is not yet the glider's). The view takes the Map thread's picture at its
// next frame, which a new fix brings: while the sample is held none comes,
// so the step (on the UI thread) asks for a redraw.
bool MapDrawn() {
  CMapThread* thread = ProgramMapThread();
  CMapView* view = GetMapView();
  const bool rendered = thread && thread->GetCompletedRenders() > 0 && view && view->GetCurrentFix().time != CMapView::kUnset;
  if (rendered && !view->HasBackground()) view->Refresh(1);
  return rendered && view->HasBackground();
}

// The thread idle with everything drawn, and the view drawn again over it.
// A look repaints the view while changes wait (a paint hands them to the
// thread with its request) and once the thread settled (its newest picture).
bool MapSettled() {
  if (!MapDrawn()) return false;
  CMapThread* thread = ProgramMapThread();
  const bool settled = thread->IsSettled();
  // A thread still drawing is left to it: a new request each look would keep
  // a slow machine's thread from ever finishing.
  if (settled || thread->HasWaitingChanges()) GetMapView()->Refresh(1);
  return settled;
}

enum class MapPlaceKind { kShown, kNotShown, kUnreadable };

// "LAT LON" in degrees: its screen point where the map view shows it.
MapPlaceKind MapPlace(const std::string& arg, POINT& at) {
  double lat = 0, lon = 0;
  CMapView* view = GetMapView();
  if (std::sscanf(arg.c_str(), "%lf %lf", &lat, &lon) != 2 || !view) return MapPlaceKind::kUnreadable;
  constexpr double kRadians = 3.14159265358979323846 / 180.0;
  int32_t x = 0, y = 0;
  view->GetProjection().WorldToScreen(lon * kRadians, lat * kRadians, &x, &y);
  RECT client;
  GetClientRect(view->m_hWnd, &client);
  if (x < client.left || x >= client.right || y < client.top || y >= client.bottom) return MapPlaceKind::kNotShown;
  at = POINT{x, y};
  ClientToScreen(view->m_hWnd, &at);
  return MapPlaceKind::kShown;
}

// The map view has the newest fix the Reader took.
bool MapAtNewestFix() {
  CMapView* view = GetMapView();
  double newest = CMapView::kUnset;
  WithDialogReader([&](CReaderThread& reader) { newest = reader.GetCurrentFix().time; });
  return view && view->GetCurrentFix().time == newest;
}

// A tap on the header of column N (0 the first made) of the active dialog's list.
bool TapColumn(int column) {
  HWND dialog = CTestDriver::ActiveDialog();
  if (!dialog) return false;
  for (HWND child : ShownControls(dialog)) {
    if (GetClassName(child) != L"SysListView32") continue;
    const HWND header = reinterpret_cast<HWND>(SendMessage(child, LVM_GETHEADER, 0, 0));
    RECT r{};
    if (!header || !SendMessage(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r)))
      return false;
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(header, &centre);
    TapScreen(centre.x, centre.y);
    return true;
  }
  return false;
}

// What a navbox says: "TITLE: LINE1 LINE2".
std::string NavBoxText(const CNavBox& box) {
  std::string text = OneLine(box.name) + ":";
  for (const std::wstring* line : {&box.line1Text, &box.line2Text})
    if (!line->empty()) text += " " + OneLine(*line);
  return text;
}

// What the shown map page's navboxes say, one each.
std::vector<std::string> NavBoxTexts() {
  std::vector<std::string> texts;
  int32_t index = 0;
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPageAndIndex(index, page) || !page || !page->showNavBoxes) return texts;
  for (const CMapSym* item : page->items) {
    const auto* box = dynamic_cast<const CNavBox*>(item);
    if (!box || !box->IsVisible(page)) continue;
    texts.push_back(NavBoxText(*box));
  }
  return texts;
}

// The shown map page's other screen items that are visible, by name.
std::string SymbolNames() {
  std::string names;
  int32_t index = 0;
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPageAndIndex(index, page) || !page) return names;
  auto lock = g_settings->ReadLock();
  for (const CMapSym* item : page->items)
    if (!dynamic_cast<const CNavBox*>(item) && item->IsVisible(page)) {
      const std::wstring text = item->ShownText();
      names += " " + OneLine(item->name) + (text.empty() ? "" : "(" + OneLine(text) + ")");
    }
  return names;
}

// "thermal" while the map view shows its thermal view, else "map"; with the page's zoom.
std::string ViewName() {
  const CMapView* view = GetMapView();
  if (view && view->InThermalView()) return "thermal";
  int32_t index = 0;
  CMapPage* page = nullptr;
  const bool panned = g_settings && g_settings->GetCurrentPageAndIndex(index, page) && page && page->mapOrientation == kPanMode;
  return panned ? "panned" : "map";
}
std::string ViewText() {
  int32_t index = 0;
  CMapPage* page = nullptr;
  std::string text = "view " + ViewName();
  if (g_settings && g_settings->GetCurrentPageAndIndex(index, page) && page)
    text += ", zoom " + std::to_string(static_cast<long>(std::lround(page->screenDist))) + " m";
  return text;
}

// The screen point in the middle of the shown navbox whose title is that; false without one.
bool NavBoxCentre(const std::string& title, POINT& at) {
  int32_t index = 0;
  CMapPage* page = nullptr;
  CMapView* view = GetMapView();
  if (!view || !g_settings || !g_settings->GetCurrentPageAndIndex(index, page) || !page) return false;
  for (const CMapSym* item : page->items) {
    const auto* box = dynamic_cast<const CNavBox*>(item);
    if (!box || !box->IsVisible(page) || OneLine(box->name) != title) continue;
    at = POINT{(box->rect.left + box->rect.right) / 2, (box->rect.top + box->rect.bottom) / 2};
    ClientToScreen(view->m_hWnd, &at);
    return true;
  }
  return false;
}

// The screen point in the middle of the shown map symbol of that name (not a navbox); false without one.
bool SymbolCentre(const std::string& name, POINT& at) {
  int32_t index = 0;
  CMapPage* page = nullptr;
  CMapView* view = GetMapView();
  if (!view || !g_settings || !g_settings->GetCurrentPageAndIndex(index, page) || !page) return false;
  for (const CMapSym* item : page->items) {
    if (dynamic_cast<const CNavBox*>(item) || !item->IsVisible(page) || OneLine(item->name) != name) continue;
    item->GetCenter(at);
    ClientToScreen(view->m_hWnd, &at);
    return true;
  }
  return false;
}

// "stroke-symbol NAME DX DY": a stylus stroke from the symbol's middle by DX, DY pixels.
bool StrokeFromSymbol(const std::string& arg) {
  const size_t dySpace = arg.rfind(' ');
  const size_t dxSpace = dySpace == std::string::npos || dySpace == 0 ? std::string::npos : arg.rfind(' ', dySpace - 1);
  POINT from{};
  if (dxSpace == std::string::npos || !SymbolCentre(arg.substr(0, dxSpace), from)) return false;
  const int dx = std::atoi(arg.substr(dxSpace + 1, dySpace - dxSpace - 1).c_str());
  const int dy = std::atoi(arg.substr(dySpace + 1).c_str());
  StrokeScreen(from, POINT{from.x + dx, from.y + dy});
  return true;
}

// "tap-text TEXT": a tap in the middle of the shown text page's first text holding TEXT.
bool TapPageText(const std::string& text) {
  CMapView* view = GetMapView();
  if (!view || PageIndex() >= 0) return false;
  const std::wstring wanted = Utf8ToWide(text);
  for (const SPageText& shown : ShownPageTexts()) {
    if (shown.text.find(wanted) == std::wstring::npos) continue;
    POINT at{(shown.rect.left + shown.rect.right) / 2, (shown.rect.top + shown.rect.bottom) / 2};
    ClientToScreen(view->m_hWnd, &at);
    TapScreen(at.x, at.y);
    return true;
  }
  return false;
}

bool NavBoxShows(const std::string& text) {
  for (const std::string& shown : NavBoxTexts())
    if (shown.find(text) != std::string::npos) return true;
  return false;
}

// The centre of the command bar's button (0-based) on the screen; false without it.
bool ButtonCentre(int index, POINT& at) {
  HWND main = GetMainWindow();
  HWND bar = main ? GetDlgItem(main, kCommandBarId) : nullptr;
  RECT r{};
  if (!bar || !IsWindowVisible(bar) || !SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)))
    return false;
  at = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(bar, &at);
  return true;
}

bool CommandBarShown() {
  HWND main = GetMainWindow();
  HWND bar = main ? GetDlgItem(main, kCommandBarId) : nullptr;
  return bar && IsWindowVisible(bar);
}

// While a print is collected: its lines, written in one go at its end.
std::string* g_printBlock = nullptr;

void Line(const std::string& text) {
  if (g_printBlock) {
    *g_printBlock += text + "\n";
    return;
  }
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

// One print leaves in one write, so a console line of another thread (a
// flight line, the sample's start) never lands among its lines.
class CPrintBlock {
 public:
  CPrintBlock() { g_printBlock = &m_text; }
  ~CPrintBlock() {
    g_printBlock = nullptr;
    std::fwrite(m_text.data(), 1, m_text.size(), stdout);
    std::fflush(stdout);
  }
  CPrintBlock(const CPrintBlock&) = delete;
  CPrintBlock& operator=(const CPrintBlock&) = delete;

 private:
  std::string m_text;
};

// " LAT,LON" in degrees of a place in radians.
std::string Degrees(double lon, double lat) {
  char place[64];
  std::snprintf(place, sizeof place, " %.5f,%.5f", lat * 180 / M_PI, lon * 180 / M_PI);
  return place;
}

void PrintCorners(const std::string& name, const SFaiVertex* corners, int32_t count) {
  std::string line = "  " + name;
  for (int32_t i = 0; i < count; ++i) line += Degrees(corners[i].lon, corners[i].lat);
  Line(line);
}

void PrintFrame() {
  Line("frame page " + std::to_string(PageIndex()));
  HWND main = GetMainWindow();
  HWND bar = main ? GetDlgItem(main, kCommandBarId) : nullptr;
  if (bar && !IsWindowVisible(bar)) Line("  command bar hidden");
  const int count = bar ? static_cast<int>(SendMessage(bar, TB_BUTTONCOUNT, 0, 0)) : 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    SendMessage(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    Line("  button " + std::to_string(i + 1) + " command " + std::to_string(button.idCommand));
  }
  for (const std::string& text : NavBoxTexts()) Line("  navbox " + text);
  Line("  symbols" + SymbolNames());
  Line("  " + ViewText());
  // The FAI area drawn while the task is edited on the map: its outlines' corners (degrees).
  if (CMapView* view = GetMapView(); view && view->IsTaskEditing()) {
    const CFaiArea& area = GetEditFaiArea();
    PrintCorners("fai small", area.GetSmall(), area.GetSmallCount());
    PrintCorners("fai large", area.GetLarge(), area.GetLargeCount());
  }
  // A text page's texts in the order drawn.
  if (PageIndex() < 0)
    for (const SPageText& shown : ShownPageTexts()) Line("  text " + OneLine(shown.text));
  if (const std::string notice = ShownNoticeText(); !notice.empty()) Line("  notice box " + notice);
}

std::string Place(const std::string& name, const RECT& r) {
  return "  place " + name + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom);
}

// The screen rectangle the command bar's buttons cover together.
RECT CommandBarKeys(HWND bar) {
  RECT keys{0, 0, 0, 0};
  const int count = static_cast<int>(SendMessage(bar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    if (!SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
    keys = i == 0 ? r : RECT{std::min(keys.left, r.left), std::min(keys.top, r.top), std::max(keys.right, r.right),
                             std::max(keys.bottom, r.bottom)};
  }
  POINT corner{0, 0};
  ClientToScreen(bar, &corner);
  return RECT{keys.left + corner.x, keys.top + corner.y, keys.right + corner.x, keys.bottom + corner.y};
}

// Where the shown navboxes lie in the map view, and the command bar on the screen.
void PrintPlaces() {
  HWND main = GetMainWindow();
  HWND bar = main ? GetDlgItem(main, kCommandBarId) : nullptr;
  RECT r{};
  if (bar && IsWindowVisible(bar) && GetWindowRect(bar, &r)) {
    Line(Place("command-bar", r));
    Line(Place("command-bar-keys", CommandBarKeys(bar)));
  }
  int32_t index = 0;
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPageAndIndex(index, page) || !page || !page->showNavBoxes) return;
  auto lock = g_settings->ReadLock();
  for (const CMapSym* item : page->items)
    if (dynamic_cast<const CNavBox*>(item) && item->IsVisible(page)) Line(Place(OneLine(item->name), item->rect));
}

// The texts the last map frame drew over the map ("label TEXT L T R B"), the
// screen items drawn over them ("item NAME L T R B"), the items' own texts
// ("item-text TEXT L T R B") and the marks no text may hide ("mark thermal ...").
void PrintLabels() {
  const CMapView* view = GetMapView();
  if (!view) return;
  for (const CCanvas::SDrawnText& text : view->GetMapTexts()) Line(Place("label " + OneLine(text.text), text.box));
  for (const CCanvas::SDrawnText& item : view->GetDrawnItems()) Line(Place("item " + OneLine(item.text), item.box));
  for (const CCanvas::SDrawnText& text : view->GetItemTexts()) Line(Place("item-text " + OneLine(text.text), text.box));
  for (const plat::RECT& mark : view->GetMapMarks()) Line(Place("mark thermal", mark));
}

// A stylus tap in the middle of the window.
void TapWindow(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  TapScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool DialogShows(const std::wstring& text) {
  HWND dialog = CTestDriver::ActiveDialog();
  if (!dialog) return false;
  for (HWND child : ShownControls(dialog)) {
    if (GetWindowText(child).find(text) != std::wstring::npos) return true;
    // A list shows its rows.
    if (GetClassName(child) == L"SysListView32")
      for (const std::wstring& row : ListRowTexts(child, 1))
        if (row.find(text) != std::wstring::npos) return true;
  }
  return false;
}

// A label's shared ID (-1, 0xFFFF) names no control.
bool HasOwnId(HWND control) {
  const int id = GetDlgCtrlID(control);
  return id > 0 && id != 0xFFFF;
}

bool ProgressAtLeast(int percent) {
  HWND dialog = CTestDriver::ActiveDialog();
  if (!dialog) return false;
  for (HWND child : ShownControls(dialog))
    if (GetClassName(child) == L"msctls_progress32" && SendMessage(child, PBM_GETPOS, 0, 0) >= percent) return true;
  return false;
}

// A task map's navboxes and the corners of its course line (degrees), as its last paint showed them.
void PrintTaskMap(CTaskMapCtrl& map) {
  for (const CNavBox* box : map.NavBoxes()) Line("  map navbox " + NavBoxText(*box));
  std::string course = "  map course";
  for (const auto& [lon, lat] : map.DrawnCourse()) course += Degrees(lon, lat);
  Line(course);
}

}  // namespace

void PrintDialog(HWND dialog, const std::wstring& name, bool ids) {
  Line("dialog " + WideToUtf8(name));
  // A sheet's title names its page.
  if (dynamic_cast<CVtxPropSheet*>(CWnd::FromHandlePermanent(dialog))) Line("  title " + OneLine(GetWindowText(dialog)));
  for (HWND child : ShownControls(dialog)) {
    if (auto* map = dynamic_cast<CTaskMapCtrl*>(CWnd::FromHandlePermanent(child))) {
      PrintTaskMap(*map);
      continue;
    }
    if (GetClassName(child) == L"SysListView32") {
      // A list's rows with their columns, the selected one marked.
      const HWND header = reinterpret_cast<HWND>(SendMessage(child, LVM_GETHEADER, 0, 0));
      const int columns = header ? static_cast<int>(SendMessage(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
      const std::vector<std::wstring> rows = ListRowTexts(child, columns > 0 ? columns : 1);
      for (size_t i = 0; i < rows.size(); ++i) {
        const bool selected = (SendMessage(child, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        Line((selected ? "  > " : "  | ") + OneLine(rows[i]));
      }
      if (ids && HasOwnId(child)) Line("  (list) #" + std::to_string(GetDlgCtrlID(child)));
      continue;
    }
    const std::string text = OneLine(GetWindowText(child));
    if (text.empty()) continue;
    const std::wstring cls = GetClassName(child);
    const DWORD type = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)) & 0xF;
    std::string line = "  " + text;
    const bool checked = SendMessage(child, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (cls == L"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX))
      line = (checked ? "  [x] " : "  [ ] ") + text;
    if (cls == L"Button" && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
      line = (checked ? "  (o) " : "  ( ) ") + text;
    if (!IsWindowEnabled(child)) line += " (off)";
    if (ids && HasOwnId(child)) line += " #" + std::to_string(GetDlgCtrlID(child));
    Line(line);
  }
}

bool CProgramScript::KnowsStep(const std::string& verb) const { return HasStep(MventoraSteps(), verb); }

bool CProgramScript::IsWait(const std::string& verb) const {
  return verb == "wait-notice" || verb == "wait-page" || verb == "wait-navbox" || verb == "wait-progress" ||
         verb == "wait-text" || verb == "wait-view" || verb == "wait-map" || verb == "wait-map-settled" ||
         verb == "wait-command-bar" || verb == "wait-target" || verb == "wait-no-notice" || verb == "wait-notice-box" ||
         verb == "hold-map" || verb == "wait-drivers" || verb == "wait-fix" || verb == "wait-airspaces" || verb == "wait-take-off" ||
         verb == "wait-symbol" || verb == "hold-receiver" ||
         CPilotScript::IsWait(verb);
}

namespace {
// Steps on the active dialog alone: a start-up dialog (the set-up wizard's,
// the profile chooser) takes them before the main frame is there.
bool DialogStep(const std::string& verb, const std::string& arg) {
  return (verb == "print" && arg != "places") || verb == "wait-text" || verb == "wait-progress" || verb == "pick" ||
         verb == "tap-row" || verb == "slide" || verb == "press-id" || verb == "column";
}
}  // namespace

// A picture of a map page waits for the view's first frame (the first fix)
// and the map under its screen items; one of a dialog, a box or a text page
// is taken as it is.
bool CProgramScript::ShotReady() {
  CMapView* view = GetMapView();
  return !GetMainWindow() || !view || CTestDriver::ActiveDialog() || BoxShown() || PageIndex() < 0 ||
         (view->GetFrameCount() > 0 && view->IsMapComplete());
}

bool CProgramScript::MarkNotices() {
  m_noticeMark = NoticePostCount();
  return true;
}

std::string CProgramScript::WaitState(const std::string& verb) {
  CMapThread* thread = ProgramMapThread();
  CMapView* view = GetMapView();
  if ((verb != "wait-map" && verb != "wait-map-settled") || !thread || !view) return "";
  return "; the map thread: " + std::to_string(thread->GetCompletedRenders()) + " pictures, " +
         (thread->IsSettled() ? "settled" : "not settled") + (thread->HasWaitingChanges() ? ", changes waiting" : "") +
         "; the view: " + std::to_string(view->GetFrameCount()) + " frames" +
         (view->HasBackground() ? "" : ", no map under it");
}

uint64_t CProgramScript::Progress() const {
  return (m_fixCount ? m_fixCount() : 0) + static_cast<uint64_t>(AirspacePassesDone());
}

bool CProgramScript::ProgramReady(const std::string& verb, const std::string& arg) {
  if (!GetMainWindow() && !(DialogStep(verb, arg) && CTestDriver::ActiveDialog())) return false;
  if (verb == "tap-map") {
    // A map a loaded machine has not yet moved to the glider's newest place waits for it.
    POINT at{};
    return MapDrawn() && (MapPlace(arg, at) != MapPlaceKind::kNotShown || MapAtNewestFix());
  }
  if (verb == "choose") {
    if (FindShownControl(Utf8ToWide(arg))) return true;
    HWND next = FindShownControl(L"Next>"), back = FindShownControl(L"<Prev");
    if (!next) return false;
    m_chooseBack = m_chooseBack || !IsWindowEnabled(next);
    HWND page = m_chooseBack ? back : next;
    if (!page || !IsWindowEnabled(page)) {
      m_chooseBack = false;
      Fail("the menu shows no such item");
      return false;
    }
    TapWindow(page);
    return false;
  }
  if (verb == "wait-notice") {
    // Shown and gone before the step came to look (a loaded machine) counts too.
    return (NoticeQueued(arg) || NoticePostedSince(m_noticeMark, arg)) && MarkNotices();
  }
  if (verb == "wait-no-notice") return !NoticeQueued(arg) && MarkNotices();
  if (verb == "tap-notice") return NoticeButtonsShown() && MarkNotices();
  if (verb == "wait-notice-box") return NoticeDrawn(arg);
  if (verb == "wait-page") return PageIndex() == std::atoi(arg.c_str());
  if (verb == "wait-navbox") return NavBoxShows(arg);
  if (verb == "wait-symbol") return SymbolNames().find(arg) != std::string::npos;
  if (verb == "wait-view") return ViewName() == arg;
  if (verb == "wait-map") return MapDrawn();
  if (verb == "wait-map-settled") return MapSettled();
  if (verb == "hold-map") {
    if (!ProgramMapThread()) Fail("no \"Map\" thread runs");
    return HoldMapThread();
  }
  if (verb == "wait-progress") return ProgressAtLeast(std::atoi(arg.c_str()));
  if (verb == "wait-text") return DialogShows(Utf8ToWide(arg));
  if (verb == "wait-command-bar") return CommandBarShown() == (arg == "shown");
  if (verb == "wait-target") return TargetThreadHolds(arg);
  if (verb == "wait-drivers") return GetDeviceDllList().IsLoaded();
  if (verb == "wait-fix") return m_fixWait.Ready();
  if (verb == "wait-airspaces") return AirspacePassesDone() > 0;
  if (verb == "wait-take-off") return TakeOffsSeen() > 0;
  if (verb == "hold-receiver") return HoldReceiver();
  return true;
}

namespace {

// "pick ID TEXT": the list's first row holding TEXT becomes the selected and
// focused row ("tap-row ID TEXT": a stylus tap on it); "slide ID N": the slider stands at N, as a drag leaves it.
bool PickOrSlide(const std::string& verb, const std::string& arg) {
  const size_t space = arg.find(' ');
  const HWND control = CTestDriver::Control(std::atoi(arg.substr(0, space).c_str()));
  if (!control || space == std::string::npos) return false;
  const std::wstring text = Utf8ToWide(arg.substr(space + 1));
  if (verb == "slide") {
    SendMessage(control, TBM_SETPOS, TRUE, std::atoi(arg.substr(space + 1).c_str()));
    SendMessage(GetParent(control), WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(control));
    return true;
  }
  const std::vector<std::wstring> rows = ListRowTexts(control, 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find(text) == std::wstring::npos) continue;
    if (verb == "tap-row") {
      SendMessage(control, LVM_ENSUREVISIBLE, i, 0);
      RECT row{};
      if (!SendMessage(control, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row))) return false;
      POINT at{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
      ClientToScreen(control, &at);
      TapScreen(at.x, at.y);
      return true;
    }
    LVITEM item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(control, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
    SendMessage(control, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(i));
    return true;
  }
  return false;
}

}  // namespace

bool CProgramScript::ProgramDo(const std::string& verb, const std::string& arg) {
  if (verb == "pause-sample") {
    HoldSampleAt(arg.empty() ? 0 : std::strtoull(arg.c_str(), nullptr, 10));
    return true;
  }
  if (verb == "resume-sample") {
    ReleaseSample();
    return true;
  }
  if (verb == "hold-notice-box") {
    if (CMapView* view = GetMapView()) view->HoldNoticeBox();
    else Fail("no map view");
    return true;
  }
  if (verb == "raise-error") {
    RaiseInNextUiCall();
    PostMessage(GetMainWindow(), WM_NULL, 0, 0);
    return true;
  }
  if (verb == "tap-map") {
    POINT at{};
    const MapPlaceKind place = MapPlace(arg, at);
    if (place == MapPlaceKind::kUnreadable) Fail("tap-map wants the latitude and longitude in degrees");
    else if (place == MapPlaceKind::kNotShown) Fail("tap-map: the map does not show that place");
    else TapScreen(at.x, at.y);
    return true;
  }
  if (verb == "command") {
    const long id = std::strtol(arg.c_str(), nullptr, 10);
    if (id <= 0 || id > 0xFFFF) {
      Fail("no such command");
      return true;
    }
    PostMessage(GetMainWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    return true;
  }
  if (verb == "choose") {
    m_chooseBack = false;
    TapWindow(FindShownControl(Utf8ToWide(arg)));
    return true;
  }
  if (verb == "column") {
    if (!TapColumn(std::atoi(arg.c_str()))) Fail("the dialog shows no list with such a column");
    return true;
  }
  if (verb == "tap-symbol") {
    POINT at{};
    if (SymbolCentre(arg, at)) TapScreen(at.x, at.y);
    else Fail("no such map symbol is shown");
    return true;
  }
  if (verb == "stroke-symbol") {
    if (!StrokeFromSymbol(arg)) Fail("stroke-symbol wants a shown map symbol's name, DX and DY");
    return true;
  }
  if (verb == "tap-text") {
    if (!TapPageText(arg)) Fail("the text page shows no such text");
    return true;
  }
  if (verb == "hold-navbox") {
    POINT at{};
    if (!NavBoxCentre(arg, at)) {
      Fail("no such navbox on the map");
      return true;
    }
    HoldScreen(at.x, at.y);
    return true;
  }
  if (verb == "button") {
    POINT at{};
    if (!ButtonCentre(std::atoi(arg.c_str()) - 1, at)) {
      Fail("no such button on the command bar");
      return true;
    }
    TapScreen(at.x, at.y);
    return true;
  }
  if (verb == "press-id") {
    const HWND control = CTestDriver::Control(std::atoi(arg.c_str()));
    if (!control || !IsWindowVisible(control)) {
      Fail("the active dialog shows no such control");
      return true;
    }
    TapWindow(control);
    return true;
  }
  if (verb == "pick" || verb == "slide" || verb == "tap-row") {
    if (!PickOrSlide(verb, arg)) Fail(verb == "slide" ? "the dialog shows no such slider" : "the list shows no such row");
    return true;
  }
  if (verb == "tap-notice") {
    if (!TapNoticeButton(std::atoi(arg.c_str()))) Fail("the notification box has no such button");
    return true;
  }
  if (verb == "print-clock") {
    Line(ClockLine());
    return true;
  }
  if (verb == "print-fix") {
    Line(FixLine());
    return true;
  }
  if (verb == "print") {
    CPrintBlock block;
    if (arg == "places")
      PrintPlaces();
    else if (arg == "labels")
      PrintLabels();
    else if (arg == "thermals")
      for (const std::string& line : ThermalLines()) Line(line);
    else if (arg == "pool")
      for (const std::string& line : PoolLines()) Line(line);
    else if (HWND dialog = CTestDriver::ActiveDialog())
      PrintDialog(dialog, ActiveDialogName(), arg == "ids");
    else
      PrintFrame();
    return true;
  }
  return false;
}
