/*
 * Lets the user walk through folders and pick a file or folder to open or save. FileOpenStart
 * splits the given path into m_folder and a name, and ShowFolder rebuilds the list from m_folder
 * and m_pattern. Taps on rows, OK and the parent button all end in Choose, which carries out
 * ChooseFile's verdict: show another folder, keep a name, end the dialog or do nothing. m_path
 * holds the text for the name field and, once the dialog ends with OK, the result. The font size
 * and column widths are kept between uses.
 */
#include "dialogs/app/files/FileOpenDlg.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/screen/ScreenMetrics.h"
#include "core/style/ScreenScale.h"
#include "core/text/DateText.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/app/files/FileRowText.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr DWORD kFileOpenDlgShown = WS_CHILD | WS_VISIBLE;

// The list takes the height the fixed rows leave. For 150 by 170, third is 47, so the font buttons
// start at 2, 51 and 100; the list runs from 32 to 136, the filter box starts at 138 and the font
// buttons at 154. The filter's height of 60 includes its dropped list.
DialogTemplate OpenTemplate(int id, int cx, int cy) {
  const int third = (cx - 8) / 3;
  dlgt::Items items = {
      {kFileOpenFolderId, L"EDIT", L"", 2, 2, cx - 44, 13, kFileOpenDlgShown | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 0},
      dlgt::Button(kFileOpenParentId, cx - 40, 2, 18, 13, L".."),
      dlgt::Button(kFileOpenRootId, cx - 20, 2, 18, 13, L"\\"),
      dlgt::TextEdit(kFileOpenNameId, 2, 17, cx - 4, 13),
      {kFileOpenListId, L"SysListView32", L"", 2, 32, cx - 4, cy - 66,
       kFileOpenDlgShown | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING, 0},
      {kFileOpenFilterId, L"COMBOBOX", L"", 2, cy - 32, cx - 4, 60, kFileOpenDlgShown | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0},
      dlgt::Button(kFileOpenSmallerId, 2, cy - 16, third, 14, L"Font --"),
      dlgt::Button(kFileOpenDefaultFontId, 4 + third, cy - 16, third, 14, L"Def"),
      dlgt::Button(kFileOpenLargerId, 6 + 2 * third, cy - 16, third, 14, L"Font ++")};
  return dlgt::Dialog(id, L"Open File", cx, cy, std::move(items));
}

// Folder rows are written as " [name]". The leading space marks them and sorts them ahead of names
// that begin with a letter or digit, as the list sorts by text.
bool IsFolderRow(const std::wstring& text) { return text.size() > 2 && text[0] == L' ' && text[1] == L'['; }

// Splits at commas and semicolons and skips empty pieces: "*.igc;;*.cup" gives "*.igc" and
// "*.cup". A separator at the end leaves at equal to the size, where substr gives an empty text
// and the loop ends.
std::vector<std::wstring> Patterns(const std::wstring& pattern) {
  std::vector<std::wstring> patterns;
  size_t at = 0;
  while (at <= pattern.size()) {
    const size_t end = pattern.find_first_of(L",;", at);
    const std::wstring one = pattern.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (!one.empty()) patterns.push_back(one);
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return patterns;
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool FileOpenDlgSameNoCase(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
         });
}

// While set, this value replaces the one in the settings for both reading and storing. It is not
// owned, so it must stay valid until it is set to another pointer or null.
int32_t* g_fontHeightSource = nullptr;

// Gives 0 when there is neither a source nor settings; callers take 0 as no size stored.
int32_t StoredFontHeight() {
  if (g_fontHeightSource) return *g_fontHeightSource;
  return g_settings ? g_settings->fileHeight : 0;
}

void StoreFontHeight(int32_t points) {
  if (g_fontHeightSource) {
    *g_fontHeightSource = points;
  } else if (g_settings) {
    // Held to the end of the block, so the change is made under the settings' lock.
    auto lock = g_settings->WriteLock();
    g_settings->fileHeight = points;
  }
}

}  // namespace

void SetFileFontHeightSource(int32_t* points) { g_fontHeightSource = points; }

// The same three ids go to SetTemplate in the constructor, so they must be changed together.
void RegisterFileOpenTemplates() {
  RegisterDialogTemplate(OpenTemplate(176, 150, 170));
  RegisterDialogTemplate(OpenTemplate(10028, 208, 100));
  RegisterDialogTemplate(OpenTemplate(11028, 150, 200));
}

CFileOpenDlg::CFileOpenDlg(CWnd* parent, const std::wstring& path, const std::wstring& filter,
                           const std::wstring& defaultExtension, bool folderMode, bool saveMode)
    : CVtxDialog(176, parent, L"fileopen"),
      m_path(path),
      m_extension(defaultExtension),
      m_filters(ParseFileFilter(filter)),
      m_folderMode(folderMode),
      m_saveMode(saveMode) {
  SetTemplate(176, 10028, 11028);
  SetAutoClose(0, false);
}

CFileOpenDlg::~CFileOpenDlg() {
  if (m_font) DeleteObject(m_font);
}

bool CFileOpenDlg::OnInitDialogBody() {
  CDialogLayout layout(m_hWnd, kFileOpenListId, false, false);
  // Comes before the columns are made, because their default widths are taken from the list's
  // final width.
  layout.Apply();
  // Before the base takes the caption for the title bar.
  if (m_saveMode) SetWindowText(TranslatedText(45312, L"Save File"));
  CVtxDialog::OnInitDialogBody();
  m_list.SubclassDlgItem(kFileOpenListId, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  LOGFONTW font{};
  const HFONT current = reinterpret_cast<HFONT>(m_list.SendMessage(WM_GETFONT, 0, 0));
  // Read before SetListFont can replace the font, as the Def button returns to this size.
  if (current && GetObject(current, sizeof(font), &font)) m_defaultPoints = GetFontPointSize(&font);
  const int32_t stored = StoredFontHeight();
  if (stored > 0) SetListFont(stored);
  else StoreFontHeight(m_defaultPoints);
  const SFileOpenStart start = FileOpenStart(m_path, m_folderMode, m_saveMode);
  m_folder = start.folder;
  m_path = start.name;
  RECT client{};
  m_list.GetClientRect(&client);
  // Leaves room for the scroll bar. If 300 pixels remain, the columns get 141, 90 and 69.
  const int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
  int widths[3] = {width * 47 / 100, width * 30 / 100, width * 23 / 100};
  if (g_settings) {
    const std::vector<uint8_t>& stored = g_settings->dialogs.fileWidth;
    // Needs the bytes of three 4-byte ints; up to 3 bytes more are ignored, and any other size
    // leaves the defaults in place.
    if (stored.size() >= 12 && stored.size() <= 15) std::memcpy(widths, stored.data(), sizeof(widths));
  }
  const int columns[3][2] = {{45616, 0}, {45617, 1}, {45618, 2}};
  const wchar_t* const names[3] = {L"Name", L"Date", L"Size"};
  for (int i = 0; i < 3; ++i)
    m_list.InsertColumn(i, TranslatedText(columns[i][0], names[i]), i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[i], i);
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kFileOpenFilterId))) {
    // Added in the order of m_filters, so OnCommand can use the selected position as an index into
    // it.
    for (const SFileFilterEntry& entry : m_filters) combo->AddString(entry.description);
    combo->SetCurSel(0);
  }
  if (!m_filters.empty()) m_pattern = m_filters.front().pattern;
  ShowFolder();
  m_list.SetFocus();
  return true;
}

// The list sorts as it inserts, so the new row may not land at the end. The date and size go to
// the row InsertItem returned, not to the one asked for.
void CFileOpenDlg::AddRow(const std::wstring& name, const std::wstring& date, const std::wstring& size) {
  const int row = m_list.InsertItem(m_list.GetItemCount(), name);
  if (row < 0) return;
  m_list.SetItemText(row, 1, date);
  m_list.SetItemText(row, 2, size);
}

// One search over everything supplies the folders, so they stay visible whatever the filter. Files
// come from that same search for *.*, otherwise from one search for each pattern. Redrawing is off
// while the rows change, to avoid flicker.
void CFileOpenDlg::ShowFolder() {
  SetDlgItemText(kFileOpenFolderId, FolderShown(m_folder));
  SetDlgItemText(kFileOpenNameId, m_path);
  const HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  m_list.SetRedraw(false);
  m_list.DeleteAllItems();
  std::vector<FindData> found;
  FindFiles(m_folder + L"\\*.*", found);
  const bool everyFile = FileOpenDlgSameNoCase(m_pattern, L"*.*");
  const wchar_t separator = LocaleDecimalSeparator();
  const auto addFile = [&](const FindData& file) {
    std::wstring date;
    FormatDate(date, FileTimeToLocalDays(file.writeTime));
    AddRow(file.name, date, FileSizeText(file.size, separator));
  };
  AddRow(L" [..]", L"", L"");
  for (const FindData& entry : found) {
    // Leaves out the . and .. entries, as the parent row has been added by hand, along with other
    // names starting with a dot.
    if (entry.name.empty() || entry.name[0] == L'.') continue;
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) AddRow(L" [" + entry.name + L"]", L"", L"");
    else if (everyFile) addFile(entry);
  }
  if (!everyFile) {
    for (const std::wstring& pattern : Patterns(m_pattern)) {
      std::vector<FindData> files;
      FindFiles(m_folder + L"\\" + pattern, files);
      for (const FindData& file : files)
        if (!(file.attributes & FILE_ATTRIBUTE_DIRECTORY)) addFile(file);
    }
  }
  // Looks for the last part of m_path among the rows, so the current file is selected and scrolled
  // into view. An empty name selects nothing.
  const size_t slash = m_path.rfind(L'\\');
  const std::wstring name = slash == std::wstring::npos ? m_path : m_path.substr(slash + 1);
  for (int row = 0; row < m_list.GetItemCount() && !name.empty(); ++row) {
    if (!FileOpenDlgSameNoCase(m_list.GetItemText(row, 0), name)) continue;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
    m_list.EnsureVisible(row);
    break;
  }
  m_list.SetRedraw(true);
  m_list.Invalidate();
  SetCursor(old);
}

// Takes off the folder marks: " [Flights]" has 10 characters, and the 7 from position 2 on are
// "Flights".
std::wstring CFileOpenDlg::RowName(int row) const {
  const std::wstring text = m_list.GetItemText(row, 0);
  return IsFolderRow(text) ? text.substr(2, text.size() - 3) : text;
}

// Returns true only when the dialog has been ended.
bool CFileOpenDlg::Choose(const std::wstring& candidate, bool byTap) {
  const SFileChoice choice = ChooseFile(m_folder, candidate, m_folderMode, m_saveMode, m_extension, byTap);
  switch (choice.kind) {
    case SFileChoice::kParent:
    case SFileChoice::kShowFolder:
      m_folder = choice.path;
      // In folder mode the folder on show is itself the answer, so the name field follows it.
      if (m_folderMode) m_path = FolderShown(m_folder);
      ShowFolder();
      return false;
    case SFileChoice::kKeep: {
      m_path = choice.path;
      const size_t slash = m_path.rfind(L'\\');
      // Without a backslash slash is npos, and npos + 1 wraps to 0, so the whole text is shown.
      SetDlgItemText(kFileOpenNameId, m_path.substr(slash + 1));
      return false;
    }
    case SFileChoice::kEnd:
      m_path = choice.path;
      // Done before EndDialog, while the list window is still there to be asked.
      StoreColumnWidths();
      EndDialog(IDOK);
      return true;
    case SFileChoice::kRefused: return false;
  }
  return false;
}

// Keeps the typeface of the current font and changes only its size. The size is stored last, so a
// font that could not be made leaves the stored value alone.
void CFileOpenDlg::SetListFont(int32_t pointSize) {
  LOGFONTW font{};
  const HFONT current = reinterpret_cast<HFONT>(m_list.SendMessage(WM_GETFONT, 0, 0));
  if (!current || !GetObject(current, sizeof(font), &font)) return;
  const int32_t dpi = GetVerticalDpi() > 0 ? GetVerticalDpi() : GetScreenConfig().dpi;
  // Points to pixels, where the 36 rounds to the nearest: 8 points at 96 dpi give (768 + 36) / 72
  // = 11. The minus sign asks for character height rather than cell height.
  font.lfHeight = -std::max(1, static_cast<int>((pointSize * dpi + 36) / 72));
  font.lfWidth = 0;
  const HFONT made = CreateFontIndirect(&font);
  if (!made) return;
  m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  // Deleted only after the list has the new font. The first time m_font is null, so the font the
  // list came with is left alone.
  if (m_font) DeleteObject(m_font);
  m_font = made;
  StoreFontHeight(pointSize);
}

// Writes the three ints as raw bytes, the form OnInitDialogBody reads back.
void CFileOpenDlg::StoreColumnWidths() {
  if (!g_settings || !m_list.m_hWnd) return;
  const int widths[3] = {m_list.GetColumnWidth(0), m_list.GetColumnWidth(1), m_list.GetColumnWidth(2)};
  std::vector<uint8_t> bytes(sizeof(widths));
  std::memcpy(bytes.data(), widths, sizeof(widths));
  auto lock = g_settings->WriteLock();
  g_settings->dialogs.fileWidth = std::move(bytes);
}

bool CFileOpenDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // The size the two step buttons start from; the default stands in when nothing is stored.
  const int32_t points = StoredFontHeight() > 0 ? StoredFontHeight() : m_defaultPoints;
  switch (id) {
    // Handled here even if the choice is refused, so the base class does not close the dialog.
    case IDOK: Choose(GetDlgItemText(kFileOpenNameId), false); return true;
    // Cancelling keeps the column widths too; the base class then does the rest.
    case IDCANCEL: StoreColumnWidths(); break;
    case kFileOpenParentId: Choose(L"..", false); return true;
    case kFileOpenRootId:
      // A folder starting with two backslashes, a network path, stays as it is.
      if (m_folder.rfind(L"\\\\", 0) != 0) {
        m_folder = RootFolder(m_folder);
        ShowFolder();
      }
      return true;
    case kFileOpenSmallerId: SetListFont(std::max(1, points - 1)); return true;
    case kFileOpenLargerId: SetListFont(points + 1); return true;
    case kFileOpenDefaultFontId: SetListFont(m_defaultPoints); return true;
    case kFileOpenFilterId:
      if (code == CBN_SELCHANGE) {
        const auto* combo = static_cast<CComboBox*>(GetDlgItem(kFileOpenFilterId));
        const int at = combo ? combo->GetCurSel() : -1;
        if (at >= 0 && at < static_cast<int>(m_filters.size())) m_pattern = m_filters[static_cast<size_t>(at)].pattern;
        ShowFolder();
      }
      return true;
    default: break;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

// The id is compared before iItem is read, because other controls send notifications with a
// different structure. A new selection only fills the name field and still reaches the base class,
// while a click on a row is a choice and ends here.
LRESULT CFileOpenDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (nm && nm->hdr.idFrom == kFileOpenListId) {
      // A chosen file's name goes to the edit, where OK finds it.
      if (nm->hdr.code == static_cast<UINT>(LVN_ITEMCHANGED) && (nm->uNewState & LVIS_SELECTED) && nm->iItem >= 0 &&
          !IsFolderRow(m_list.GetItemText(nm->iItem, 0)))
        SetDlgItemText(kFileOpenNameId, m_list.GetItemText(nm->iItem, 0));
      if (nm->hdr.code == static_cast<UINT>(NM_CLICK) && nm->iItem >= 0 && nm->iItem < m_list.GetItemCount()) {
        // Folder rows are passed as plain names, without their marks.
        Choose(RowName(nm->iItem), true);
        return 0;
      }
    }
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}
