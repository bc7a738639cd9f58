/*
 * Plays script steps on the running wizard by tapping soft keys, injecting keys and sending its
 * windows the messages that a pilot's actions would cause. ProgramReady tells whether a step can
 * go ahead now, and ProgramDo carries it out. Both consider an options sheet in front as well as
 * the current page, and the page counts only while its window is visible. False from ProgramDo
 * means that the step was not carried out here. The print steps write visible controls to standard
 * output, so a script's run can be compared as text.
 */
#include "programs/fetchwing/WizardScript.h"

#include "platform/ui/display/display_link.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "app/ui/dialogs/VtxPropSheet.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"
#include "platform/os/thread/sync.h"
#include "programs/fetchwing/WizardSteps.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/dialog/property_sheet.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/Wizard.h"
#include "wizard/pages/WizardPage.h"

using namespace plat;
using namespace wizui;

namespace {

// IsWait and ProgramDo both use this set: a new wait condition in ProgramReady needs its verb here
// too, or it is not treated as a wait.
const std::set<std::string> kWaits = {"wait-next", "wait-page", "wait-status", "wait-text", "wait-progress"};

// Null without a wizard or a current page, and also while the page's window does not exist or is
// hidden, so callers need only one test.
CWizardPage* Shown(CWizard* wizard) {
  CWizardPage* page = wizard ? wizard->GetCurrentPage() : nullptr;
  return page && IsWindow(page->m_hWnd) && IsWindowVisible(page->m_hWnd) ? page : nullptr;
}

// The options sheet when it is the window in front.
CPropertySheet* SheetShown() {
  const HWND active = CTestDriver::ActiveDialog();
  // The cast gives null for any other dialog in front, such as a message box.
  return active ? dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(active)) : nullptr;
}

// "1,3" gives 1 and 3, and an empty text gives no numbers. A word reads as 0, so callers must deal
// with words themselves.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::atoi(item.c_str()));
  return out;
}

// The control's rectangle on the screen and its text's extent.
bool Measure(HWND parent, const std::string& arg) {
  const int id = std::atoi(arg.c_str());
  return PrintControlMeasure(GetDlgItem(parent, id), id);
}

// False when the list has no such item: the choice is left as it was.
bool ChooseText(HWND page, int id, const std::string& text) {
  HWND combo = GetDlgItem(page, id);
  // A start index of -1 searches the whole list from its top.
  const int found = static_cast<int>(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(Utf8ToWide(text).c_str())));
  if (found < 0) return false;
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  // CB_SETCURSEL does not notify the parent, so the page would not learn of the choice without
  // this message.
  SendMessage(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  return true;
}

void SelectRows(HWND page, const std::string& arg) {
  auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(page, kFlightList)));
  const std::vector<int> rows = Numbers(arg);
  for (int i = 0; i < list->GetItemCount(); ++i) {
    bool wanted = arg == "all";
    // Numbers turns "none" into row 0, and the test against "none" keeps that row from being
    // selected.
    for (int r : rows) wanted = wanted || (arg != "none" && r == i);
    // Unwanted rows are deselected as well, so the selection ends up as exactly the rows named.
    list->SetItemState(i, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

void CheckActions(HWND page, const std::string& arg) {
  auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(page, kActions)));
  const std::vector<int> actions = Numbers(arg);
  for (int i = 0; i < list->GetItemCount(); ++i) {
    bool wanted = false;
    // Actions are matched by the item's data and not by its row, so a script does not depend on
    // the order of the list. Actions not named are unchecked.
    for (int a : actions) wanted = wanted || a == static_cast<int>(list->GetItemData(i));
    list->SetCheck(i, wanted);
  }
}

// Sends the page the notification that a tap on a column header causes, so the page's own handler
// does the sorting.
void ClickHeader(HWND page, int column) {
  NMLISTVIEW view;
  view.hdr.hwndFrom = GetDlgItem(page, kFlightList);
  view.hdr.idFrom = kFlightList;
  view.hdr.code = static_cast<UINT>(LVN_COLUMNCLICK);
  view.iSubItem = column;
  SendMessage(page, WM_NOTIFY, kFlightList, reinterpret_cast<LPARAM>(&view));
}

// 0 stands for an unknown name, which SoftKeyShown treats as a key that is not there.
int SoftKeyCommand(const std::string& name) {
  if (name == "ok") return IDOK;
  if (name == "cancel") return IDCANCEL;
  if (name == "next") return kNext;
  if (name == "back") return kBack;
  if (name == "exit") return kExit;
  if (name == "options") return kOptions;
  if (name == "keyboard") return kKeyboard;
  return 0;
}

// The soft key a tap step names: "tap-key NAME", or the short steps next, back and exit.
std::string TappedKey(const std::string& verb, const std::string& arg) {
  // "next" gives "next", and "tap-key" with "options" gives "options". An empty result tells the
  // callers that the step is no tap.
  return verb == "next" || verb == "back" || verb == "exit" ? verb : verb == "tap-key" ? arg : std::string();
}

}  // namespace

void PrintPage(HWND page, const std::wstring& name) {
  std::printf("page %s\n", WideToUtf8(name).c_str());
  for (HWND child : GetChildren(page)) {
    if (!IsWindowVisible(child)) continue;
    const std::wstring cls = GetClassName(child);
    if (cls == L"SysListView32") {
      auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(child));
      for (int i = 0; i < list->GetItemCount(); ++i) {
        std::string row = "  row";
        for (int c = 0; c < 5; ++c) row += " | " + WideToUtf8(list->GetItemText(i, c));
        std::printf("%s\n", row.c_str());
      }
      // A list is printed as rows only; its window text is passed over.
      continue;
    }
    // Only labels and combo boxes are printed, so the text of an edit field or button does not
    // appear. The comparison is case-sensitive, hence both spellings of each class.
    const std::wstring text = GetWindowText(child);
    if (!text.empty() && (cls == L"STATIC" || cls == L"Static" || cls == L"COMBOBOX" || cls == L"ComboBox"))
      std::printf("  %s\n", WideToUtf8(text).c_str());
  }
  std::fflush(stdout);
}

// The options sheet's shown page: each visible label, list and field, in order.
void PrintSheetControls(HWND parent) {
  for (HWND child : GetChildren(parent)) {
    if (!IsWindowVisible(child)) continue;
    const std::wstring cls = GetClassName(child);
    // A sheet's page is a dialog inside the sheet, so its controls are reached by recursion.
    // Hidden pages were skipped above, which leaves the shown one.
    if (cls == kDialogClass) {
      PrintSheetControls(child);
      continue;
    }
    const std::wstring text = GetWindowText(child);
    if (!text.empty() && cls != L"BUTTON" && cls != L"Button") std::printf("  %s\n", WideToUtf8(text).c_str());
  }
}

bool CWizardScript::KnowsStep(const std::string& verb) const { return HasStep(WizardSteps(), verb); }

bool CWizardScript::IsWait(const std::string& verb) const {
  return kWaits.count(verb) > 0 || CPilotScript::IsWait(verb);
}

// Finds the middle of an enabled soft key in screen coordinates. centre is meaningful only when
// the result is true.
bool CWizardScript::SoftKeyShown(const std::string& name, POINT& centre) const {
  const int command = SoftKeyCommand(name);
  // The options sheet in front has its own bar.
  const auto* sheet = dynamic_cast<CVtxPropSheet*>(SheetShown());
  CWizardPage* page = Shown(m_wizard);
  const HWND bar = sheet ? sheet->GetMenuBar() : page ? page->GetMenuBar() : nullptr;
  if (!command || !bar || !IsWindowVisible(bar)) return false;
  // TB_GETITEMRECT wants a button's index while TB_ISBUTTONENABLED wants its command, so the
  // command is translated first. A negative index means that the bar has no such key.
  const LRESULT index = SendMessage(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
  RECT r{};
  if (index < 0 || !SendMessage(bar, TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) ||
      !SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)))
    return false;
  // The bar's tool bar is its one child; the rectangle is in its client area.
  const std::vector<HWND> inner = GetChildren(bar);
  // For a button from (0,0) to (60,26) this is (30,13), which ClientToScreen then shifts by the
  // tool bar's place on the screen, as TapScreen needs.
  centre = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return !inner.empty() && ClientToScreen(inner.front(), &centre);
}

// A sheet step needs the sheet and a tap needs its key enabled; the other steps need a visible
// page. Verbs without a condition of their own are ready as soon as that page is there.
bool CWizardScript::ProgramReady(const std::string& verb, const std::string& arg) {
  if (verb == "sheet-page") return SheetShown() != nullptr;
  if (const std::string key = TappedKey(verb, arg); !key.empty()) {
    POINT centre{};
    return SoftKeyShown(key, centre);
  }
  CWizardPage* page = Shown(m_wizard);
  if (!page) return false;
  if (verb == "wait-next") return page->IsNextEnabled();
  if (verb == "wait-page") return WideToUtf8(page->GetName()) == arg;
  if (verb == "wait-status") {
    // A page without a status line (the connection page still connecting) is not there yet.
    const CWnd* status = page->GetDlgItem(kStatus);
    // Part of the status is enough, and an empty argument matches whatever it says.
    return status && WideToUtf8(status->GetWindowText()).find(arg) != std::string::npos;
  }
  if (verb == "wait-text") {
    // Looks at the page's direct children, hidden ones included.
    for (HWND child : GetChildren(page->m_hWnd))
      if (WideToUtf8(GetWindowText(child)).find(arg) != std::string::npos) return true;
    return false;
  }
  if (verb == "file") return page->GetDlgItem(kCupPrompt) != nullptr;
  // At or past the value: "wait-progress 50" is also met at 75, so a bar that jumps over the
  // number does not stall the script.
  if (verb == "wait-progress")
    return static_cast<int>(SendMessage(GetDlgItem(page->m_hWnd, kProgress), PBM_GETPOS, 0, 0)) >= std::atoi(arg.c_str());
  return true;
}

bool CWizardScript::ProgramDo(const std::string& verb, const std::string& arg) {
  // These verbs are not carried out here, and false leaves them to the caller.
  if (verb == "answer" || verb == "shot" || kWaits.count(verb)) return false;
  if (verb == "sheet-page") {
    CPropertySheet* sheet = SheetShown();
    // The index counts from 0, and text that is no number also selects page 0.
    return sheet && sheet->SetActivePage(std::atoi(arg.c_str()));
  }
  // Over the options sheet a list row is chosen as in any dialog.
  if (verb == "select" && SheetShown()) return false;
  if (CPropertySheet* sheet = SheetShown(); sheet && verb == "print") {
    std::printf("sheet %s\n", WideToUtf8(sheet->GetWindowText()).c_str());
    PrintSheetControls(sheet->m_hWnd);
    std::fflush(stdout);
    return true;
  }
  if (CPropertySheet* sheet = SheetShown(); sheet && verb == "measure") {
    CWnd* shown = sheet->GetActivePage();
    return shown && Measure(shown->m_hWnd, arg);
  }
  if (const std::string key = TappedKey(verb, arg); !key.empty()) {
    POINT centre{};
    // Looked up again because the tap needs the centre, and the key may have changed since
    // ProgramReady was asked.
    if (!SoftKeyShown(key, centre)) return false;
    TapScreen(centre.x, centre.y);
    return true;
  }
  if (verb == "title") {
    std::printf("title: %s\n", WideToUtf8(plat::DisplayTitle()).c_str());
    std::fflush(stdout);
    return true;
  }
  if (verb == "frame-command") {
    // Posted, because a command such as the about box runs a modal dialog, and sending it would
    // hold this step until the dialog closes. It stands before the page lookup, so it works
    // without a page.
    PostMessage(GetMainWindow(), WM_COMMAND, static_cast<WPARAM>(std::atoi(arg.c_str())), 0);
    return true;
  }
  CWizardPage* page = Shown(m_wizard);
  if (!page) return false;
  const HWND hwnd = page->m_hWnd;
  // A dialog over the page (the point editor, the about box) is printed itself.
  if (const HWND active = CTestDriver::ActiveDialog(); verb == "print" && active && active != hwnd) {
    std::printf("dialog %s\n", WideToUtf8(GetWindowText(active)).c_str());
    PrintSheetControls(active);
    std::fflush(stdout);
    return true;
  }
  if (verb == "device" || verb == "param") {
    // A missing entry is recorded through Fail, yet the step itself still returns true.
    if (!ChooseText(hwnd, verb == "device" ? kDeviceList : kParameters, arg)) Fail("the list has no " + arg);
  } else if (verb == "interface") {
    HWND combo = GetDlgItem(hwnd, kInterface);
    SetWindowText(combo, Utf8ToWide(arg));
    // Setting the text does not tell the page that editing is over, so the notice of leaving the
    // field is sent as well.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(kInterface, CBN_KILLFOCUS), reinterpret_cast<LPARAM>(combo));
  } else if (verb == "vario") {
    page->CheckDlgButton(kVario, arg == "on" ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton changes the mark without a click notice, so the notice follows by hand. An
    // argument other than "on" clears the box.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(kVario, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, kVario)));
  } else if (verb == "actions") {
    CheckActions(hwnd, arg);
  } else if (verb == "folder") {
    SetWindowText(GetDlgItem(hwnd, kFolder), Utf8ToWide(arg));
  } else if (verb == "field" || verb == "file") {
    // "field 1203 some text" splits at the first space into control 1203 and "some text"; without
    // a space the field is emptied. "file" keeps its whole argument, so a path may contain spaces.
    const size_t space = arg.find(' ');
    const int id = verb == "file" ? kCupFile : std::atoi(arg.substr(0, space).c_str());
    const std::string text = verb == "file" ? arg : space == std::string::npos ? std::string() : arg.substr(space + 1);
    HWND control = GetDlgItem(hwnd, id);
    if (!control) return false;
    SetWindowText(control, Utf8ToWide(text));
  } else if (verb == "arrow") {
    // An argument other than left, right or up counts as down.
    const UINT vk = arg == "left" ? VK_LEFT : arg == "right" ? VK_RIGHT : arg == "up" ? VK_UP : VK_DOWN;
    InjectKey(vk, true);
    InjectKey(vk, false);
  } else if (verb == "command") {
    // Posted for the same reason as frame-command: the page's handler may stay in a dialog.
    PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(std::atoi(arg.c_str())), 0);
  } else if (verb == "select") {
    SelectRows(hwnd, arg);
  } else if (verb == "sort") {
    ClickHeader(hwnd, std::atoi(arg.c_str()));
  } else if (verb == "key") {
    // The wizard's pages take their keys as characters.
    PostMessage(hwnd, WM_CHAR, static_cast<WPARAM>(std::atoi(arg.c_str())), 1);
  } else if (verb == "print") {
    PrintPage(hwnd, page->GetName());
  } else if (verb == "measure") {
    return Measure(hwnd, arg);
  } else {
    return false;
  }
  return true;
}
