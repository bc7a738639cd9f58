/*
 * Shows one list for a wizard step and applies the chosen row. The mode given to the constructor
 * decides whether the rows are languages from the localization table or waypoint files found by
 * walking the region folder. Both kinds go in through AddRow, which ties each row to an entry of
 * m_values by its item data. OnOK follows that link back and either applies the language's fonts
 * or writes the file paths into the profile archive, then closes the dialog.
 */
#include "dialogs/app/profiles/SelectDlg.h"

#include <cmath>
#include <cwctype>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "core/settings/ProfileArchive.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr const wchar_t* kRegionFolder = L"\\ResidentFlash\\Airfields and Airspace";

DialogTemplate SelectDlgSelectTemplate(int id, int cx, int cy) {
  constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                          LVS_SHOWSELALWAYS | LVS_SORTASCENDING | LVS_NOCOLUMNHEADER;
  // The list fills what the label and buttons leave. With cy 161 the buttons start at 143, and the
  // list runs from 18 to 141.
  const int buttons = cy - 18;
  dlgt::Items items;
  items.push_back(dlgt::Label(kSelectLabelId, 2, 2, cx - 4, 14, L"Select"));
  items.push_back({kSelectListId, L"SysListView32", L"", 2, 18, cx - 4, buttons - 20, kList, 0});
  items.push_back(dlgt::Button(IDOK, 2, buttons, (cx - 6) / 2, 14, L"Select", true));
  items.push_back(dlgt::Button(IDCANCEL, 4 + (cx - 6) / 2, buttons, (cx - 6) / 2, 14, L"Cancel"));
  return dlgt::Dialog(id, L"Select", cx, cy, std::move(items));
}

bool IsCupFile(const std::wstring& name) {
  // The length test keeps the subtraction below from wrapping around on short names.
  if (name.size() < 4) return false;
  std::wstring extension = name.substr(name.size() - 4);
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return extension == L".CUP";
}

}  // namespace

void RegisterSelectTemplates() {
  RegisterDialogTemplate(SelectDlgSelectTemplate(290, 141, 161));
  RegisterDialogTemplate(SelectDlgSelectTemplate(10077, 141, 110));
  RegisterDialogTemplate(SelectDlgSelectTemplate(11077, 141, 161));
}

CSelectDlg::CSelectDlg(CWnd* parent, int mode, CProfileArchive* archive)
    : CVtxDialog(290, parent, L"select"), m_mode(mode), m_archive(archive) {
  SetTemplate(290, 10077, 11077);
  SetMenuBarId(-1);
  SetAutoClose(0, false);
  SetAutoCloseCommand(IDOK);
}

CSelectDlg::~CSelectDlg() {
  // The label and the list share this font, so it is freed once, with the dialog.
  if (m_largeFont) DeleteObject(m_largeFont);
}

// Language mode has no folder, and the empty result makes HasRegionFolder return false.
std::wstring CSelectDlg::GetRegionFolder() const { return m_mode == kRegion ? kRegionFolder : L""; }

bool CSelectDlg::HasRegionFolder() const {
  const std::wstring folder = GetRegionFolder();
  return !folder.empty() && FolderExists(folder);
}

void CSelectDlg::SetLargeFont() {
  const HWND label = ::plat::GetDlgItem(m_hWnd, kSelectLabelId);
  LOGFONTW font{};
  const auto current = reinterpret_cast<HFONT>(::plat::SendMessage(label, WM_GETFONT, 0, 0));
  if (!label || !current || !GetObject(current, sizeof(font), &font)) return;
  // The sign of the height is kept, as a negative one means character height: -12 becomes -16.8
  // and rounds to -17. A width of 0 stays 0, which leaves the choice of width to the system.
  font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * 1.4));
  font.lfWidth = static_cast<LONG>(std::lround(font.lfWidth * 1.4));
  font.lfWeight = 700;
  m_largeFont = CreateFontIndirect(&font);
  ::plat::SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(m_largeFont), 0);
  m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_largeFont), 0);
}

bool CSelectDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // The list must be attached before SetLargeFont, which sends the font to it through m_list.
  m_list.SubclassDlgItem(kSelectListId, this);
  SetLargeFont();
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RECT client{};
  m_list.GetClientRect(&client);
  // The width of a vertical scroll bar is left free, so the column still fits when the bar
  // appears: a client width of 240 with a bar of 16 gives 224.
  m_list.InsertColumn(0, TranslatedText(45616, L"Name"), LVCFMT_LEFT, client.right - GetSystemMetrics(SM_CXVSCROLL), 0);
  SetWindowText(TranslatedText(45704, L"Wizard"));
  if (m_mode == kLanguage) {
    SetDlgItemText(kSelectLabelId, TranslatedText(45702, L"Select language"));
    FillLanguageRows();
  } else {
    SetDlgItemText(kSelectLabelId, TranslatedText(45703, L"Select region"));
    FillRegionRows();
  }
  return true;
}

void CSelectDlg::AddRow(const std::wstring& text, const std::wstring& value) {
  // The list sorts itself, so the row returned can differ from the position asked for.
  const int row = m_list.InsertItem(m_list.GetItemCount(), text);
  if (row < 0) return;
  // The size before push_back is the index the new value will get. Rows move when later ones are
  // sorted in, but their item data does not: if "Polish" is added first and "Czech" second, Czech
  // stands in row 0 with data 1. A row that failed to insert adds no value, so the two stay in
  // step.
  m_list.SetItemData(row, m_values.size());
  m_values.push_back(value);
}

void CSelectDlg::FillLanguageRows() {
  m_list.DeleteAllItems();
  m_values.clear();
  const CStrList& table = g_localization.GetLanguageTable();
  for (int i = 0; i < table.GetSize(); ++i) {
    const auto* entry = static_cast<const CLanguageEntry*>(table.GetObject(i));
    // A language whose fonts are missing is not offered.
    if (entry && CLocalization::HasLanguageFonts(entry->code)) AddRow(table.GetAt(i), entry->code);
  }
  const std::wstring current = g_localization.GetLanguage();
  int selected = -1;
  // The current language is looked up after all rows are in, because each insertion may shift the
  // rows found earlier.
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_values[m_list.GetItemData(row)] == current) selected = row;
  // Without a match no row is marked, and OnOK does nothing until one is picked.
  if (selected < 0) return;
  m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetSelectionMark(selected);
  m_list.EnsureVisible(selected);
}

void CSelectDlg::FillRegionRows() {
  m_list.DeleteAllItems();
  m_values.clear();
  const std::wstring folder = GetRegionFolder();
  if (!folder.empty()) ScanRegionFolder(folder);
}

// Depth first; names starting with '.' are skipped, so "." and ".." are never followed.
void CSelectDlg::ScanRegionFolder(const std::wstring& folder) {
  const std::wstring prefix = AddTrailingBackslash(folder);
  // Each level of the recursion has its own result list, so going into a subfolder does not
  // disturb the loop above it. A folder that cannot be searched adds no rows.
  std::vector<FindData> found;
  if (FindFiles(prefix + L"*.*", found) < 0) return;
  for (const FindData& entry : found) {
    if (!IsListableName(entry.name)) continue;
    // The row shows the bare name while its value holds the full path, so files of the same name
    // in two folders remain distinct.
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ScanRegionFolder(prefix + entry.name);
    else if (IsCupFile(entry.name)) AddRow(RemoveExtension(entry.name), prefix + entry.name);
  }
}

void CSelectDlg::OnOK() {
  const int row = m_list.GetSelectionMark();
  // With no row chosen the dialog stays open and nothing is applied.
  if (row < 0 || row >= m_list.GetItemCount()) return;
  const size_t index = m_list.GetItemData(row);
  if (index >= m_values.size()) return;
  const std::wstring& value = m_values[index];
  if (m_mode == kLanguage) {
    g_localization.ApplyLanguageFonts(value);
  } else if (m_archive) {
    m_archive->SetString(L"System", L"FileWaypoints", value.c_str());
    // The airspace file is expected beside the waypoint file under the same name, so "Alps.cup"
    // leads to "Alps.QVB". If it is missing, the FileAirspace entry is left as it was.
    const std::wstring airspace = ChangeExtension(value, L".QVB");
    if (FileExists(airspace)) m_archive->SetString(L"System", L"FileAirspace", airspace.c_str());
  }
  EndDialog(IDOK);
}

bool CSelectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // IDOK is not passed to the base class, since OnOK may decide to keep the dialog open.
  if (LOWORD(wParam) != IDOK) return CVtxDialog::OnCommand(wParam, lParam);
  OnOK();
  return true;
}
