/*
 * Shows a file list that fills the whole dialog and hands over the checked paths once it closes
 * with OK. The constructor passes mode, filters and selection to the list object before any window
 * exists; OnInitDialogBody then attaches that object to the list control. The two filter functions
 * at the end can be given as callbacks and judge a file by its path, size and, where needed, its
 * first bytes.
 */
#include "dialogs/app/files/SelectFilesDlg.h"

#include <cwctype>
#include <string>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "app/ui/layout/DialogLayout.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/app/files/FileListCtrl.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kActiveMenuBar = 179;
constexpr int kToolsMenuBar = 196;

DialogTemplate SelectTemplate(int id, int cx, int cy) {
  dlgt::Items items = {{kSelectFilesListId, L"SysListView32", L"", 0, 0, cx, cy,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | kFileListStyle, 0}};
  return dlgt::Dialog(id, L"Select files", cx, cy, std::move(items));
}

// The dot is part of the result: "\wp.dat" gives ".DAT", and a path without a dot gives an empty
// text.
std::wstring UpperExtension(const std::wstring& path) {
  const size_t dot = path.rfind(L'.');
  std::wstring ext = dot == std::wstring::npos ? std::wstring() : path.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return ext;
}

}  // namespace

// The template numbers must match those in the constructor. The menu bar registered here is the
// one with "Active", used when an active item can be chosen.
void RegisterSelectFilesTemplates() {
  RegisterDialogTemplate(SelectTemplate(282, 150, 170));
  RegisterDialogTemplate(SelectTemplate(10071, 208, 100));
  RegisterDialogTemplate(SelectTemplate(11071, 150, 200));
  RegisterMenuResource(kActiveMenuBar, {MenuItemTemplate{L"  OK  ", IDOK, 0, {}},
                                        MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                        MenuItemTemplate{L"  Active  ", static_cast<UINT>(kSelectFilesActive), 0, {}},
                                        MenuItemTemplate{L"Keyb", ID_KEYBOARD, 0, {}}});
}

CSelectFilesDlg::CSelectFilesDlg(bool activeItemMode, bool checkBoxes, CWnd* parent, const std::wstring& selection,
                                 const std::wstring& filter, const std::wstring& defaultExtension,
                                 FileListFilter callback, int32_t listMode)
    : CVtxDialog(282, parent, L"selectfiles"), m_list(std::make_unique<CFileListCtrl>()) {
  (void)defaultExtension;
  SetTemplate(282, 10071, 11071);
  SetAutoClose(0, false);
  // The logbook bar wins over the active item bar, so a logbook opened in active item mode still
  // shows its tools.
  SetMenuBarId(listMode == kFileLogbook ? kToolsMenuBar : activeItemMode ? kActiveMenuBar : 178);
  m_list->SetMode(listMode);
  m_list->SetActiveItemMode(activeItemMode);
  m_list->SetCheckBoxes(checkBoxes);
  m_list->SetSelectionText(selection);
  m_list->SetFilterText(filter);
  m_list->SetFilterCallback(std::move(callback));
}

CSelectFilesDlg::~CSelectFilesDlg() = default;

void CSelectFilesDlg::SetSearchRoot(const std::wstring& root) { m_list->SetSearchRoot(root); }

// The layout and the base class run first, and the list object takes over its control last.
bool CSelectFilesDlg::OnInitDialogBody() {
  CDialogLayout layout(m_hWnd, kSelectFilesListId, false, false);
  layout.Apply();
  CVtxDialog::OnInitDialogBody();
  m_list->SubclassDlgItem(kSelectFilesListId, this);
  return true;
}

bool CSelectFilesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK:
      // The paths are copied before the dialog ends, so GetSelectedPaths still answers afterwards.
      // This is the one place that fills m_selected; after a cancel it is empty.
      m_selected = m_list->GetCheckedPaths();
      EndDialog(IDOK);
      return true;
    case kSelectFilesActive: m_list->SetActiveToFocused(); return true;
    case kSelectFilesTools: {
      const std::wstring path = m_list->GetFocusedPath();
      HWND frame = GetMainWindow();
      if (path.empty() || !frame) return true;
      // The frame gets a pointer into the local path. SendMessage returns only after the frame has
      // handled it, so the text lives long enough; a posted message would leave the pointer
      // dangling. A nonzero answer closes the list.
      if (::plat::SendMessage(frame, WM_MV_FILE_TOOLS, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(path.c_str())) != 0)
        PostMessage(WM_COMMAND, IDOK, 0);
      return true;
    }
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}

// The names are searched for as spelled here, case included. The leading backslash ties the match
// to the start of a name, so "\MyLabels0.txt" is not taken for "\Labels0.txt".
bool FilterOwnTextFiles(const std::wstring& path, int64_t size) {
  static const wchar_t* const kOwn[] = {
      L"\\mVentoraLocale.txt", L"\\ComParam.txt",      L"\\Labels0.txt",     L"\\FetchwingLocale.txt", L"\\mQV.txt",
      L"\\placeholder.txt",    L"\\BatLog.txt",        L"\\FullBright.txt",  L"\\DetectLag.txt",       L"\\SelectPort.txt",
      L"\\kestracfg.txt",      L"\\EW-USER.TXT",       L"\\radar.txt",       L"\\TERMLOG.TXT",         L"\\VTXLOG1.TXT",
      L"\\VTXLOG2.TXT",        L"\\VTXLOG3.TXT",       L"\\VTXLOG4.TXT",     L"\\VTXLOG5.TXT",         L"\\FWCLOG.TXT",
      L"\\NoSettingsSave.txt", L"\\NoActiveSync.txt",  L"\\RadarOnBad.txt"};
  if (size == 0) return false;
  for (const wchar_t* own : kOwn)
    if (path.find(own) != std::wstring::npos) return false;
  return true;
}

bool FilterTextOrDatFiles(const std::wstring& path, int64_t size) {
  // The cheap tests come first: empty files fail and .DAT files pass by name, so only the rest are
  // opened. A file that can't be opened or read is left out.
  if (size == 0) return false;
  if (UpperExtension(path) == L".DAT") return true;
  File file;
  if (file.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING) != 0) return false;
  unsigned char head[32];
  uint32_t count = 0;
  if (file.Read(head, sizeof(head), &count) != 0) return false;
  // Only the bytes really read are tested, so files shorter than 32 bytes work too. Tab, line
  // feed, carriage return and printable ASCII pass; one other byte, such as 0 or an accented
  // letter, rejects the file.
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char c = head[i];
    if (c != '\t' && c != '\n' && c != '\r' && (c < ' ' || c > '~')) return false;
  }
  return true;
}
