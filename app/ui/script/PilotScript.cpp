/*
 * Runs a script of input steps against the live user interface, one step for each call of RunNext.
 * Load keeps the lines; RunNext splits the current one into verb and argument, asks Ready whether
 * the screen is fit for it and lets Do carry it out, so a step that must wait stays current and is
 * tried again on the next call. Steps act through injected stylus and key input, window messages
 * or CTestDriver, and what they find goes to standard output. Fail ends the run by moving m_next
 * to the end of the lines. A derived class adds verbs through ProgramReady and ProgramDo.
 */
#include "app/ui/script/PilotScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/script/LayoutCheck.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/input_panel.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// The question box's text and its "Yes to all" button.
constexpr int kQuestionTextId = 1167;
// BoxShown wants this button and the text above together, so a dialog that happens to use just one
// of the two numbers is not taken for a question box.
constexpr int kYesToAllId = 1250;

struct Answer {
  const char* word;
  int id;
};
constexpr Answer kAnswers[] = {{"yes", IDYES}, {"no", IDNO},    {"ok", IDOK},
                               {"cancel", IDCANCEL}, {"yes-to-all", 1250}, {"no-to-all", 1251}};

// The word must match exactly, capitals included. The ids in the table are all positive, so -1 can
// stand for an unknown word.
int AnswerId(const std::string& word) {
  for (const Answer& a : kAnswers)
    if (word == a.word) return a.id;
  return -1;
}

// Flushed line by line, so that a reader on a pipe sees each result as it happens and nothing said
// is lost if the program ends abruptly.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

// Works on UTF-8 bytes, which is sound because the bytes of a multi-byte character are never equal
// to '\r', '\n' or a blank. "A\r\n\r\nB  C" becomes "A B C": each '\n' turns into a blank first,
// then a blank after a blank is dropped. Blanks at the end go, while those at the start shrink to
// one.
std::string OneLine(const std::wstring& text) {
  std::string out;
  for (char c : WideToUtf8(text)) {
    if (c == '\r') continue;
    if (c == '\n') c = ' ';
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void SaveScreenShot(const std::string& file) {
  // Painting still pending is done first, else the picture could show the state before the last
  // step.
  PaintAllNow();
  if (SavePng(*GetScreenSurface(), file) == 0)
    Say("picture " + file);
  else
    Say("picture " + file + " cannot be written");
}

// An empty name falls through to the next choice, so a dialog without one is known by its caption.
// Without an active dialog the result is empty.
std::wstring ActiveDialogName() {
  HWND active = CTestDriver::ActiveDialog();
  if (!active) return L"";
  if (auto* dialog = dynamic_cast<CVtxDialog*>(CWnd::FromHandlePermanent(active)); dialog && !dialog->GetName().empty())
    return dialog->GetName();
  if (auto* sheet = dynamic_cast<CVtxPropSheet*>(CWnd::FromHandlePermanent(active)); sheet && !sheet->GetName().empty())
    return sheet->GetName();
  return GetWindowText(active);
}

void TapScreen(int x, int y) {
  InjectStylus(StylusAction::kDown, POINT{x, y});
  InjectStylus(StylusAction::kUp, POINT{x, y});
}

// Queued at once, so the moves are there before the press is looked at: never a tap-and-hold.
void StrokeScreen(POINT from, POINT to) {
  InjectStylus(StylusAction::kDown, from);
  // The product is taken before the division, so the last move lands exactly on the end point and
  // the lift adds no jump: from x 0 to 10 the moves are at 2, 5, 7 and 10.
  for (int step = 1; step <= 4; ++step)
    InjectStylus(StylusAction::kMove, POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
  InjectStylus(StylusAction::kUp, to);
}

// A hidden page is skipped with all its controls. A shown page is replaced by its own controls and
// is not in the result itself.
std::vector<HWND> ShownControls(HWND dialog) {
  std::vector<HWND> out;
  for (HWND child : GetChildren(dialog)) {
    if (!IsWindowVisible(child)) continue;
    // A sheet's page is a dialog inside it: its controls count as the sheet's.
    if (GetClassName(child) == kDialogClass) {
      for (HWND inner : ShownControls(child)) out.push_back(inner);
      continue;
    }
    out.push_back(child);
  }
  return out;
}

// Where several controls show the same text, the first in the order of ShownControls wins.
HWND FindShownControl(const std::wstring& text) {
  HWND active = CTestDriver::ActiveDialog();
  if (!active) return nullptr;
  for (HWND child : ShownControls(active)) {
    std::wstring shown = GetWindowText(child);
    // Each "&&" loses one character and the search goes on behind the one kept, so "A && B"
    // becomes "A & B" and "&&&&" becomes "&&". A lone "&" stays and must be written in the step
    // too.
    for (size_t at = shown.find(L"&&"); at != std::wstring::npos; at = shown.find(L"&&", at + 1)) shown.erase(at, 1);
    if (shown == text) return child;
  }
  return nullptr;
}

bool PrintControlMeasure(HWND control, int id) {
  if (!control) return false;
  RECT r{};
  GetWindowRect(control, &r);
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
  SIZE text{0, 0};
  std::wstring all = GetWindowText(control);
  all.erase(std::remove(all.begin(), all.end(), L'\r'), all.end());
  // The <= gives an empty text one pass, so its line is measured too. For "ab\ncde" the passes
  // cover positions 0 to 2 and 3 to 6, then start is 7 and the loop ends. Width and height are
  // each the largest of a single line; heights are not added up.
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find(L'\n', start);
    if (end == std::wstring::npos) end = all.size();
    const SIZE line = MeasureText(font, std::wstring_view(all).substr(start, end - start));
    text.cx = std::max(text.cx, line.cx);
    text.cy = std::max(text.cy, line.cy);
    start = end + 1;
  }
  std::printf("measure %d: %d %d %d %d %d %d\n", id, static_cast<int>(r.left), static_cast<int>(r.top),
              static_cast<int>(r.right), static_cast<int>(r.bottom), static_cast<int>(text.cx),
              static_cast<int>(text.cy));
  std::fflush(stdout);
  return true;
}

// Ids come from atoi, which gives 0 for text that is no number, so 0 and below are turned away
// before the lookup. A combo without rows prints nothing and still counts as success.
bool PrintComboRows(int id) {
  HWND control = id > 0 ? CTestDriver::Control(id) : nullptr;
  if (!control || GetClassName(control) != L"ComboBox") return false;
  const int count = static_cast<int>(SendMessage(control, CB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    const auto length = static_cast<size_t>(SendMessage(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0));
    // CB_GETLBTEXT also writes a terminating null, which the length does not count: hence one
    // character more here, cut off again by the resize below.
    std::wstring text(length + 1, L'\0');
    SendMessage(control, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    std::printf("rows %d: %s\n", id, OneLine(text).c_str());
  }
  std::fflush(stdout);
  return true;
}

// The first column is read whatever columns says, so 1 gives the bare text that SetControl
// compares with and 2 gives "A | B".
std::vector<std::wstring> ListRowTexts(HWND list, int columns) {
  CListCtrl* control = static_cast<CListCtrl*>(CWnd::FromHandle(list));
  std::vector<std::wstring> rows;
  for (int item = 0; item < control->GetItemCount(); ++item) {
    std::wstring row = control->GetItemText(item, 0);
    for (int sub = 1; sub < columns; ++sub) row += L" | " + control->GetItemText(item, sub);
    rows.push_back(row);
  }
  return rows;
}

// Looks at the active dialog alone: a box with another dialog active in front of it is not
// reported.
HWND CPilotScript::BoxShown() const {
  HWND active = CTestDriver::ActiveDialog();
  if (!active) return nullptr;
  if (GetDlgItem(active, kMessageBoxTextId)) return active;
  if (GetDlgItem(active, kQuestionTextId) && GetDlgItem(active, kYesToAllId)) return active;
  return nullptr;
}

// Tries the two text ids in the same order as BoxShown and expects a box which that method has
// returned.
std::string CPilotScript::BoxText(HWND box) const {
  HWND text = GetDlgItem(box, kMessageBoxTextId);
  if (!text) text = GetDlgItem(box, kQuestionTextId);
  return OneLine(GetWindowText(text));
}

// Appends to the steps already held. Carriage returns and blanks at a line's end are cut, so files
// with Windows line ends work, but a "type" step cannot end in a blank. Blanks at the start stay,
// so an indented '#' does not make a comment. An empty file loads well and is Done at once.
bool CPilotScript::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#') m_lines.push_back(line);
  }
  return true;
}

// Needs a current step, since it quotes m_lines[m_next] before moving m_next to the end. A second
// call would read beyond the lines, so a caller must return without failing again.
void CPilotScript::Fail(const std::string& why) {
  Say("script: line \"" + m_lines[m_next] + "\": " + why);
  m_failed = true;
  m_next = m_lines.size();
  // The dialog in front is cancelled before the main window closes, so that no
  // window goes while a handler below the dialog's loop still uses it.
  if (HWND dialog = CTestDriver::ActiveDialog()) PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  // Posted rather than sent, so both messages are handled only after the script has returned to
  // the message loop.
  if (HWND main = GetMainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
}

void PrintLayoutFaults() {
  HWND dialog = CTestDriver::ActiveDialog();
  std::string name = WideToUtf8(ActiveDialogName());
  // A sheet's caption names its shown page.
  if (const std::string caption = WideToUtf8(GetWindowText(dialog)); caption != name) name += " (" + caption + ")";
  const ScreenConfig screen = GetScreenConfig();
  const std::string where = "layout " + name + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
  const std::vector<std::string> faults = CheckDialogLayout(dialog);
  if (faults.empty()) Say(where + ": whole");
  for (const std::string& fault : faults) Say(where + " " + fault);
}

// Sends only the press. The next RunNext sees m_holding and lifts the stylus at m_heldAt, which
// must therefore be the last point the stylus was put at.
void CPilotScript::HoldScreen(int x, int y) {
  InjectStylus(StylusAction::kDown, POINT{x, y});
  m_holding = true;
  m_heldAt = POINT{x, y};
}

// Runs two clocks for the current step. Both start at the first call of a wait, but a change of
// Progress restarts only the short one: with no progress the step fails after more than 90000 ms,
// with progress every 60000 ms it lasts until the long clock passes 480000 ms. The unsigned
// differences stay right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
bool CPilotScript::WaitTooLong() {
  const uint32_t now = GetTickCount();
  const uint64_t progress = Progress();
  if (!m_waiting) m_waitStart = now;
  if (!m_waiting || progress != m_progress) m_progressStart = now;
  m_waiting = true;
  m_progress = progress;
  return now - m_progressStart > kStepLimitMs || now - m_waitStart > kProgressLimitMs;
}

bool CPilotScript::RunNext() {
  // Comes before the test for Done, so that a hold is lifted even when it was the last step or the
  // script has ended.
  if (m_holding) {
    // The program has looked at the press (its wait for a hold is over): lift the stylus.
    m_holding = false;
    InjectStylus(StylusAction::kUp, m_heldAt);
    return true;
  }
  if (Done()) return false;
  const std::string& line = m_lines[m_next];
  // Only the first blank divides: "check 12 on Row" gives "check" and "12 on Row". Without a blank
  // the whole line is the verb and the argument is empty.
  const size_t space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string arg = space == std::string::npos ? std::string() : line.substr(space + 1);
  // Asked before Ready, so a mistyped verb fails at once where the program knows its verbs,
  // instead of going through the wait.
  if (!KnowsStep(verb)) {
    Fail("unknown step (--help lists the steps)");
    return true;
  }
  if (!Ready(verb, arg)) {
    // Ready may itself fail the script, when a box is in the way. Going on to WaitTooLong could
    // then call Fail a second time.
    if (m_failed) return true;
    if (WaitTooLong()) {
      HWND active = GetActiveWindow();
      Fail("timed out (in front: " + (active ? WideToUtf8(GetClassName(active)) + " \"" + OneLine(GetWindowText(active)) + "\"" : std::string("nothing")) + ")" + WaitState(verb));
    }
    return false;
  }
  // Makes the next step that has to wait start both clocks afresh.
  m_waiting = false;
  Do(verb, arg);
  // After a failure m_next already stands at the end and must stay there.
  if (!m_failed) ++m_next;
  return true;
}

// A stroke from the control's centre, in four moves, as a finger draws it.
bool CPilotScript::RowCentre(int id, int row, POINT& centre) {
  HWND list = id > 0 ? CTestDriver::Control(id) : nullptr;
  // LVM_GETITEMRECT reads from the left field which part of the row is wanted, then overwrites the
  // structure with that rectangle.
  RECT r{LVIR_BOUNDS, 0, 0, 0};
  if (!list || !IsWindowVisible(list) || !SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r))) {
    Fail("the active dialog shows no row " + std::to_string(row) + " in list " + std::to_string(id));
    return false;
  }
  centre = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The rectangle is in the list's client coordinates, while the stylus functions take screen
  // points.
  ClientToScreen(list, &centre);
  return true;
}

// Rows count from 0, as the list view message does. Fewer than two numbers fail the step.
void CPilotScript::HoldRow(const std::string& arg) {
  int id = 0, row = 0;
  if (std::sscanf(arg.c_str(), "%d %d", &id, &row) != 2) return Fail("hold-row wants ID ROW");
  POINT centre{};
  if (RowCentre(id, row, centre)) HoldScreen(centre.x, centre.y);
}

void CPilotScript::DragRow(const std::string& arg) {
  int id = 0, from = 0, to = 0;
  if (std::sscanf(arg.c_str(), "%d %d %d", &id, &from, &to) != 3) return Fail("drag-row wants ID FROM TO");
  POINT a{}, b{};
  // Both centres are found before the stylus goes down, so a missing target row fails the step
  // without leaving a press behind.
  if (!RowCentre(id, from, a) || !RowCentre(id, to, b)) return;
  // The move is looked at while the stylus is still down (a stroke queues
  // its lift at once): the list drags; the lift comes before the next step.
  InjectStylus(StylusAction::kDown, a);
  InjectStylus(StylusAction::kMove, b);
  m_holding = true;
  m_heldAt = b;
}

// The offsets may be negative: with the centre at 100, 200, "12 -40 0" ends the stroke at 60, 200.
void CPilotScript::DragControl(const std::string& arg) {
  int id = 0, dx = 0, dy = 0;
  if (std::sscanf(arg.c_str(), "%d %d %d", &id, &dx, &dy) != 3) return Fail("drag wants ID DX DY");
  HWND control = id > 0 ? CTestDriver::Control(id) : nullptr;
  if (!control || !IsWindowVisible(control)) return Fail("the active dialog shows no control " + std::to_string(id));
  RECT r;
  GetWindowRect(control, &r);
  const POINT from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  StrokeScreen(from, POINT{from.x + dx, from.y + dy});
}

// Shared by set, check and select, whose argument is an id and then a text that may hold blanks
// itself. "set 12" without a text empties the edit. An id that is no number becomes 0 and fails as
// a control not shown.
void CPilotScript::SetControl(const std::string& verb, const std::string& arg) {
  const size_t space = arg.find(' ');
  const int id = std::atoi(arg.substr(0, space).c_str());
  const std::wstring text = space == std::string::npos ? std::wstring() : Utf8ToWide(arg.substr(space + 1));
  HWND control = id > 0 ? CTestDriver::Control(id) : nullptr;
  if (!control || !IsWindowVisible(control)) return Fail("the active dialog shows no control " + std::to_string(id));
  // A pilot could not work a disabled control, so the step fails rather than changing it from
  // behind.
  if (!IsWindowEnabled(control)) return Fail("the control is disabled");
  if (verb == "set" && GetClassName(control) == L"msctls_trackbar32") {
    if (!CTestDriver::MoveSlider(id, std::atoi(WideToUtf8(text).c_str()))) Fail("the slider did not follow");
  } else if (verb == "set") {
    CTestDriver::SetText(id, text);
    // Left as the pilot leaves it: its linked fields follow.
    if (HWND page = GetParent(control))
      SendMessage(page, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_KILLFOCUS), reinterpret_cast<LPARAM>(control));
  } else if (verb == "check" && GetClassName(control) == L"SysListView32") {
    // "on ROW" / "off ROW": the row's own check box.
    const bool on = text.starts_with(L"on ");
    if (!on && !text.starts_with(L"off ")) return Fail("check wants on or off and the row");
    // Cuts off "on " or "off ", three or four characters, and leaves the row's text, which may
    // hold blanks.
    const std::wstring row = text.substr(on ? 3 : 4);
    const std::vector<std::wstring> rows = ListRowTexts(control, 1);
    // Of several rows with the same text the first is taken.
    const auto at = std::find(rows.begin(), rows.end(), row);
    if (at == rows.end()) return Fail("the list has no such item");
    LVITEM item{};
    // The mask limits the change to the state image, so the row's selection and focus stay as they
    // are. Image 2 is the ticked box and image 1 the empty one.
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
    SendMessage(control, LVM_SETITEMSTATE, static_cast<WPARAM>(at - rows.begin()), reinterpret_cast<LPARAM>(&item));
  } else if (verb == "check") {
    if (text != L"on" && text != L"off") return Fail("check wants on or off");
    if (!CTestDriver::Check(id, text == L"on")) Fail("the check box did not follow");
  } else {
    int index = -1;
    if (GetClassName(control) == L"SysListView32") {
      const std::vector<std::wstring> rows = ListRowTexts(control, 1);
      for (size_t i = 0; i < rows.size() && index < 0; ++i)
        if (rows[i] == text) index = static_cast<int>(i);
    } else {
      // Starting at -1 searches from the first item on. No match gives a negative result, which
      // the test below handles in the same way as a list view row not found.
      index = static_cast<int>(
          SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    }
    if (index < 0 || !CTestDriver::SelectItem(id, index)) Fail("the list has no such item");
  }
}

// The order of the tests matters. Steps that deal with a box, or do not mind one, are settled
// before the test that fails the script because of a box. This is asked again on each RunNext
// while the step waits, so it should change nothing on the screen unless it fails.
bool CPilotScript::Ready(const std::string& verb, const std::string& arg) {
  if (verb == "answer") return BoxShown() != nullptr;
  if (verb == "shot") return ShotReady();
  if (verb == "wait-file") return GetFileAttributes(Utf8ToWide(arg)) != INVALID_FILE_ATTRIBUTES;
  if (verb == "wait-box" || verb == "box-title") return BoxShown() != nullptr;
  // A verb let through here also skips the tests further down, so ProgramReady alone decides when
  // it may run.
  if (BoxMayStay(verb)) return ProgramReady(verb, arg);
  // A box in the way of any other step is one the script did not expect.
  if (HWND box = BoxShown()) {
    Fail("a message box is shown: " + BoxText(box));
    return false;
  }
  if (verb == "wait-dialog") return WideToUtf8(ActiveDialogName()) == arg;
  // Waits for the control to be shown, not for it to be enabled; a script that needs that puts
  // wait-enabled before the press.
  if (verb == "press") return FindShownControl(Utf8ToWide(arg)) != nullptr;
  if (verb == "wait-enabled") {
    HWND control = FindShownControl(Utf8ToWide(arg));
    return control && IsWindowEnabled(control);
  }
  // These wait only for an active dialog. Once there is one, a control missing from it fails the
  // step in Do instead of being waited for.
  if (verb == "set" || verb == "select" || verb == "check" || verb == "drag" || verb == "hold-row" || verb == "drag-row" ||
      verb == "measure" || verb == "measure-under" || verb == "caption" || verb == "check-layout" || verb == "rows")
    return CTestDriver::ActiveDialog() != nullptr;
  return ProgramReady(verb, arg);
}

// Expects that Ready has just returned true. The program's own steps come first, so a derived
// class can also take over a verb handled below.
void CPilotScript::Do(const std::string& verb, const std::string& arg) {
  if (ProgramDo(verb, arg)) return;
  if (verb == "answer") {
    const int id = AnswerId(arg);
    if (id < 0) return Fail("no such answer");
    HWND box = BoxShown();
    // The text is read before the answer is posted, since the box may be gone once the command is
    // handled.
    Say("message: " + BoxText(box));
    PostMessage(box, WM_COMMAND, static_cast<WPARAM>(id), 0);
  } else if (verb == "shot") {
    SaveScreenShot(arg);
  } else if (verb == "box-title") {
    Say("box title: " + OneLine(GetWindowText(BoxShown())));
  } else if (verb == "tap" || verb == "hold") {
    int x = 0, y = 0;
    if (std::sscanf(arg.c_str(), "%d %d", &x, &y) != 2) return Fail(verb + " wants X Y");
    if (verb == "tap") TapScreen(x, y);
    else HoldScreen(x, y);
  } else if (verb == "drag") {
    DragControl(arg);
  } else if (verb == "stroke") {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(arg.c_str(), "%d %d %d %d", &x1, &y1, &x2, &y2) != 4) return Fail("stroke wants X1 Y1 X2 Y2");
    StrokeScreen(POINT{x1, y1}, POINT{x2, y2});
  } else if (verb == "hold-row") {
    HoldRow(arg);
  } else if (verb == "drag-row") {
    DragRow(arg);
  } else if (verb == "key") {
    // Base 0 accepts "13" and "0x0D" alike, but a leading 0 means octal, so "015" is 13 too. Text
    // that is no number gives 0 and is refused.
    const unsigned long code = std::strtoul(arg.c_str(), nullptr, 0);
    if (code == 0 || code > 0xFF) return Fail("no such key code");
    InjectKey(static_cast<UINT>(code), true);
    InjectKey(static_cast<UINT>(code), false);
  } else if (verb == "press") {
    HWND control = FindShownControl(Utf8ToWide(arg));
    if (!control) return Fail("the active dialog shows no such control");
    RECT r;
    GetWindowRect(control, &r);
    // The tap goes to a point on the screen and not to the control itself, so it takes the same
    // way as a real one.
    TapScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  } else if (verb == "softkey") {
    HWND active = CTestDriver::ActiveDialog();
    if (!active) return Fail("no dialog is shown");
    // Posted as a command without looking for a control of that id, since a soft key need not have
    // one in the dialog.
    PostMessage(active, WM_COMMAND, static_cast<WPARAM>(std::strtoul(arg.c_str(), nullptr, 0)), 0);
  } else if (verb == "type") {
    for (wchar_t c : Utf8ToWide(arg)) InjectChar(c);
  } else if (verb == "set" || verb == "select" || verb == "check") {
    SetControl(verb, arg);
  } else if (verb == "measure") {
    if (!PrintControlMeasure(CTestDriver::Control(std::atoi(arg.c_str())), std::atoi(arg.c_str())))
      Fail("the active dialog has no such control");
  } else if (verb == "measure-under") {
    const int id = std::atoi(arg.c_str());
    // For a dialog opened over another, GetParent gives that other one. Without it control stays
    // null and the step fails below.
    HWND under = GetParent(CTestDriver::ActiveDialog());
    HWND control = under ? GetDlgItem(under, id) : nullptr;
    // A sheet's control is on its shown page.
    for (HWND page : under && !control ? GetChildren(under) : std::vector<HWND>{})
      if (!control && IsWindowVisible(page)) control = GetDlgItem(page, id);
    if (!PrintControlMeasure(control, id)) Fail("no dialog under the active one has such a control");
  } else if (verb == "caption") {
    std::printf("caption: %s\n", OneLine(GetWindowText(CTestDriver::ActiveDialog())).c_str());
    std::fflush(stdout);
  } else if (verb == "rows") {
    if (!PrintComboRows(std::atoi(arg.c_str()))) Fail("the active dialog shows no such list");
  } else if (verb == "input-panel") {
    RECT panel{};
    if (GetInputPanel(&panel))
      std::printf("input panel: %d %d %d %d\n", static_cast<int>(panel.left), static_cast<int>(panel.top),
                  static_cast<int>(panel.right), static_cast<int>(panel.bottom));
    else
      std::printf("input panel: down\n");
    std::fflush(stdout);
  } else if (verb == "check-layout") {
    PrintLayoutFaults();
  } else if (!IsWait(verb)) {
    // A wait step ends here with nothing to do, as Ready has already seen what it waited for.
    // Other verbs that get this far were taken neither by ProgramDo nor by a branch above.
    Fail("unknown step");
  }
}
