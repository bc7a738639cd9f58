/*
 * Lets the pilot choose, create, copy and delete profiles, either at start-up or from the
 * settings. SelectAtStartup and RunFromSettings both begin with ResolveProfile, which sets
 * m_folder, m_file and m_current; the dialog then works on these. FillProfileList rebuilds the
 * list from the disk around m_file, and ReadSelection carries the selected row back into m_file,
 * so the two are called in that order after each change. At start-up the caller gets the folder
 * and file back, while from the settings the choice is not handed on.
 */
#include "dialogs/app/profiles/SelectProfileDlg.h"

#include <cwctype>
#include <vector>

#include "core/io/FileSystem.h"
#include "core/locale/Localization.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/XmlProfileArchive.h"
#include "dialogs/app/about/ProductPicture.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/app/profiles/ProfileNames.h"
#include "dialogs/app/profiles/SaveAsDlg.h"
#include "dialogs/app/profiles/SelectDlg.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kTitleId = 1208;
constexpr UINT_PTR kActivityTimer = 3;
constexpr int32_t kQuietMs = 10000;
constexpr int kSelectProfileDlgMenuBar = 333;
// One saver serves all instances. While it is empty, OnCopy copies the file on disk.
CSelectProfileDlg::ProfileSaver g_saver;

std::wstring SelectProfileDlgUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

// The "%d" takes the id of the text itself, so the message for id 45328 ends in "(45328)!".
std::wstring Filled(int32_t id, const wchar_t* english, const std::wstring& path) {
  std::wstring text = TranslatedText(id, english);
  size_t at = text.find(L"%s");
  if (at != std::wstring::npos) text.replace(at, 2, path);
  at = text.find(L"%d");
  if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(id));
  return text;
}

DialogTemplate ProfileTemplate(int id, int cx, int cy, bool title, const wchar_t* caption) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  // The picture heads the title's row, or stands left of the list without one.
  constexpr int kPicture = 24;
  // With a title the list starts below the picture at 2, 28; without one it starts beside it at
  // 28, 2, which saves height on the wide template.
  const int top = title ? kPicture + 4 : 2;
  const int left = title ? 2 : kPicture + 4;
  const int buttons = cy - 34;
  dlgt::Items items{ProductPictureItem(2, 2, kPicture, kPicture)};
  if (title) items.push_back(dlgt::Label(kTitleId, kPicture + 4, 8, cx - kPicture - 6, 12, L"Select settings profile"));
  items.push_back({kProfileListId, L"SysListView32", L"", left, top, cx - left - 2, buttons - top - 2,
                   kShown | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 0});
  // For cx 140 each of the three buttons is 44 wide, and they start at 2, 48 and 94.
  const int w = (cx - 8) / 3;
  items.push_back(dlgt::Button(kProfileNewId, 2, buttons, w, 14, L"New..."));
  items.push_back(dlgt::Button(kProfileCopyId, 4 + w, buttons, w, 14, L"Copy..."));
  items.push_back(dlgt::Button(kProfileDeleteId, 6 + 2 * w, buttons, w, 14, L"Delete"));
  items.push_back(dlgt::Button(IDOK, 2, buttons + 16, (cx - 6) / 2, 14, L"Select", true));
  items.push_back(dlgt::Button(IDCANCEL, 4 + (cx - 6) / 2, buttons + 16, (cx - 6) / 2, 14, L"Exit"));
  return dlgt::Dialog(id, caption, cx, cy, std::move(items));
}

}  // namespace

void RegisterProfileTemplates() {
  RegisterDialogTemplate(ProfileTemplate(101, 140, 150, true, L"Ventora Voviva Profiles"));
  RegisterDialogTemplate(ProfileTemplate(10002, 200, 110, false, L"%s Profiles"));
  RegisterDialogTemplate(ProfileTemplate(11002, 140, 180, true, L"%s Profiles"));
  RegisterMenuResource(kSelectProfileDlgMenuBar, {MenuItemTemplate{L"  OK  ", IDOK, 0, {}}});
  // New and Copy open the name dialog, so its templates are registered along with these.
  RegisterSaveAsTemplates();
  RegisterSelectTemplates();
}

void CSelectProfileDlg::SetProfileSaver(ProfileSaver saver) { g_saver = std::move(saver); }

CSelectProfileDlg::CSelectProfileDlg(CWnd* parent, bool manage) : CVtxDialog(101, parent, L"selectprofile"), m_manage(manage) {
  SetTemplate(101, 10002, 11002);
  // When managing profiles the menu bar carries OK, in place of the two buttons that
  // OnInitDialogBody hides.
  SetMenuBarId(manage ? kSelectProfileDlgMenuBar : -1);
  SetAutoClose(kQuietMs, true);
  SetAutoCloseCommand(IDOK);
}

CSelectProfileDlg::~CSelectProfileDlg() {
  if (m_titleFont) DeleteObject(m_titleFont);
}

int CSelectProfileDlg::ResolveProfile(CSettingsStore& store, std::wstring& folder, std::wstring& file, bool stayOpen) {
  // The leading colons are needed: without them the name would refer to this member function and
  // not to the free one.
  const SProfileChoice choice = ::ResolveProfile(store);
  m_stayOpen = stayOpen;
  folder = m_folder = choice.folder;
  file = m_file = choice.file;
  // m_file follows the selection from here on, while m_current keeps the profile in use. OnCopy
  // needs it to tell whether the selected file is the one in use. It is stored in upper case for a
  // comparison that ignores case.
  m_current = SelectProfileDlgUpper(choice.file);
  return choice.calibration ? 1 : 2;
}

int CSelectProfileDlg::SelectAtStartup(CSettingsStore& store, std::wstring& folder, std::wstring& file) {
  // A calibration profile is taken without asking and without looking at the other files.
  if (ResolveProfile(store, folder, file, false) == 1) return 1;
  // The window does not exist yet, so this call just counts. It can also change m_file: if the
  // store names OLD.XML but the folder holds just CLUB.XML, m_file becomes that file, and it is
  // used without showing the dialog.
  const int count = FillProfileList(false, L"");
  if (count > 1) {
    const intptr_t result = DoModal();
    if (result != IDOK) {
      // Leaving without OK empties both outputs and returns the dialog's own result, such as 2 for
      // IDCANCEL; 1 means that a profile was settled.
      folder.clear();
      file.clear();
      return static_cast<int>(result);
    }
  }
  folder = m_folder;
  file = m_file.empty() ? std::wstring(kDefaultProfile) : m_file;
  return 1;
}

void CSelectProfileDlg::RunFromSettings(CSettingsStore& store) {
  std::wstring folder, file;
  // The two locals merely satisfy the signature; the dialog reads the members that the call sets.
  ResolveProfile(store, folder, file, true);
  DoModal();
}

int CSelectProfileDlg::FillProfileList(bool fill, const std::wstring& extra) {
  const std::vector<std::wstring> files = ListProfileFiles(m_folder);
  bool found = false;
  // Case is ignored because GetSelectedFile writes ".XML" whatever the case on disk.
  for (const std::wstring& name : files) found = found || SelectProfileDlgUpper(name) == SelectProfileDlgUpper(m_file);
  // When the wanted file is not in the folder, the last one listed takes its place.
  if (!found && !files.empty()) m_file = files.back();
  if (!fill || !m_list.m_hWnd) return static_cast<int>(files.size());
  m_list.DeleteAllItems();
  std::vector<std::wstring> names;
  for (const std::wstring& name : files) names.push_back(StripExtension(name));
  // The extra name becomes a row of its own but is not part of the returned count.
  if (!extra.empty()) names.push_back(extra);
  int selected = -1;
  // This list has no sort style, so row i shows names[i] and the index can serve as the row to
  // select.
  for (size_t i = 0; i < names.size(); ++i) {
    m_list.InsertItem(static_cast<int>(i), names[i]);
    if (SelectProfileDlgUpper(names[i]) == SelectProfileDlgUpper(StripExtension(m_file))) selected = static_cast<int>(i);
  }
  if (selected < 0 && !names.empty()) selected = 0;
  if (selected >= 0) {
    m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(selected);
    m_list.EnsureVisible(selected);
  }
  return static_cast<int>(files.size());
}

bool CSelectProfileDlg::GetSelectedFile(std::wstring& file) {
  int row = m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0) {
    file.clear();
    return false;
  }
  // The row shows the name without its extension, so it is put back here: "Club.xml" on disk comes
  // out as "Club.XML".
  file = m_list.GetItemText(row, 0) + L".XML";
  return true;
}

void CSelectProfileDlg::ReadSelection() {
  std::wstring file;
  // Without a selected row m_file keeps its value. This matters because the list also reports
  // changes when a row loses its selection, for example while it is being refilled.
  if (GetSelectedFile(file)) m_file = file;
}

bool CSelectProfileDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  ShowProductPicture(m_hWnd);
  m_list.SubclassDlgItem(kProfileListId, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RECT client{};
  m_list.GetClientRect(&client);
  m_list.InsertColumn(0, TranslatedText(45616, L"Name"), LVCFMT_LEFT, client.right - GetSystemMetrics(SM_CXVSCROLL), 0);
  // The title exists in two of the three templates. Where it is missing, the list keeps its normal
  // font too.
  if (HWND title = ::plat::GetDlgItem(m_hWnd, kTitleId)) {
    LOGFONTW font{};
    HFONT current = reinterpret_cast<HFONT>(::plat::SendMessage(title, WM_GETFONT, 0, 0));
    if (current && GetObject(current, sizeof(font), &font)) {
      // The cast cuts toward zero, so a height of -12 becomes -15 and not -16.
      font.lfHeight = static_cast<LONG>(font.lfHeight * 1.3);
      font.lfWidth = static_cast<LONG>(font.lfWidth * 1.3);
      font.lfWeight = 700;
      m_titleFont = CreateFontIndirect(&font);
      ::plat::SendMessage(title, WM_SETFONT, reinterpret_cast<WPARAM>(m_titleFont), 0);
      m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_titleFont), 0);
    }
  }
  if (m_manage) {
    // Hiding is done by id and skips a button the template does not have.
    for (int id : {IDOK, IDCANCEL})
      if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  } else {
    // The timer runs once a second and just at start-up; WindowProc stops it on WM_DESTROY under
    // the same condition.
    SetTimer(kActivityTimer, 1000, nullptr);
  }
  FillProfileList(true, L"");
  StampActivity();
  ReadSelection();
  return true;
}

LRESULT CSelectProfileDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kActivityTimer) {
    // At start-up no frame timer runs: the dialog watches its own quiet time.
    OnIdleTick(kActivityTimer);
    return 0;
  }
  if (msg == WM_DESTROY && !m_manage) KillTimer(kActivityTimer);
  if (msg == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Following each change keeps m_file up to date however the dialog is closed.
    if (header && header->idFrom == kProfileListId && header->code == static_cast<UINT>(LVN_ITEMCHANGED)) ReadSelection();
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

void CSelectProfileDlg::OnNew() {
  StampActivity();
  CProfileNameDlg name(this, NextFreeProfileName(m_folder));
  if (name.DoModal() != IDOK) return;
  int index = -1;
  intptr_t data = -1;
  // Just the name is needed; index and data are there because GetResult fills them.
  const std::wstring path = MakeProfilePath(m_folder, name.GetResult(index, data));
  // The check uses the finished path, after the extension was added, since the name dialog knows
  // nothing of the files on disk.
  if (FileExists(path)) {
    AfxMessageBox(Filled(45328, L"File \"%s\" already exists (%d)!", path), MB_OK | MB_ICONERROR);
    return;
  }
  CXmlProfileArchive archive;
  // An empty document with the root CONFIG is enough: that root is what ListProfileFiles looks
  // for. The archive is closed whether or not the file could be saved.
  const bool saved = archive.Create(L"CONFIG") && archive.Save(path);
  archive.Close();
  if (!saved) {
    AfxMessageBox(Filled(45316, L"Failed to save file \"%s\" (%d)!", path), MB_OK | MB_ICONERROR);
    return;
  }
  const size_t slash = path.rfind(L'\\');
  // m_folder ends in a backslash, so one is found, and m_file gets the bare name that
  // FillProfileList compares with.
  m_file = path.substr(slash + 1);
  FillProfileList(true, m_stayOpen ? L"" : StripExtension(m_file));
  ReadSelection();
  StampActivity();
  // At start-up a new profile counts as the choice, and SelectAtStartup picks it up from m_file.
  // In the settings the dialog stays open for further work.
  if (!m_stayOpen) EndDialog(IDOK);
}

void CSelectProfileDlg::OnCopy() {
  StampActivity();
  std::wstring entry;
  if (!GetSelectedFile(entry)) return;
  const std::wstring source = entry.find(L'\\') != std::wstring::npos ? entry : m_folder + entry;
  if (!FileExists(source)) return;
  CProfileNameDlg name(this, NextFreeProfileName(m_folder));
  if (name.DoModal() != IDOK) return;
  int index = -1;
  intptr_t data = -1;
  const std::wstring target = MakeProfilePath(m_folder, name.GetResult(index, data));
  if (FileExists(target)) {
    AfxMessageBox(Filled(45328, L"File \"%s\" already exists (%d)!", target), MB_OK | MB_ICONERROR);
    return;
  }
  // The profile in use is copied as it is now, not as it was last saved.
  const bool inUse = SelectProfileDlgUpper(entry) == m_current && g_saver;
  // The saver is given the target path and reports success as true, while CopyFile does so with 0;
  // both are brought to one flag.
  const bool copied = inUse ? g_saver(target) : CopyFile(source, target, true) == 0;
  if (!copied) AfxMessageBox(Filled(45316, L"Failed to save file \"%s\" (%d)!", target), MB_OK | MB_ICONERROR);
  // m_file is not changed to the copy, so the source stays selected after the refill.
  FillProfileList(true, L"");
  ReadSelection();
  StampActivity();
}

void CSelectProfileDlg::OnDelete() {
  std::wstring entry;
  if (!GetSelectedFile(entry)) return;
  if (AfxMessageBox(TranslatedText(45326, L"Are you sure?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  DeleteFile(m_folder + entry);
  // m_file still names the deleted file here. The refill no longer finds it and moves on to the
  // last one left: of A, B and C, deleting B selects C.
  FillProfileList(true, L"");
  ReadSelection();
  StampActivity();
}

bool CSelectProfileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kProfileNewId: OnNew(); return true;
    case kProfileCopyId: OnCopy(); return true;
    case kProfileDeleteId: OnDelete(); return true;
    case IDOK:
      // The selection is read once more while the list still exists, because callers use m_file
      // after the window has gone.
      ReadSelection();
      EndDialog(IDOK);
      return true;
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}
