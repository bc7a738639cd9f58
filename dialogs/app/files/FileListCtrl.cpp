/*
 * Shows files or flights in an owner-drawn list whose control rows hold no text of their own.
 * Paths and entries live in m_rows, shared with the scanner thread and touched under its lock.
 * Subclassing makes the fonts and the row height, then fills the rows from a fixed list or starts
 * a scan; the scanner's WM_MV_FILE_ROW messages insert and delete control rows to keep their
 * numbers in step with m_rows. Drawing and text queries both take their lines from RowLines.
 * Presses go through OnTap, which changes the checks and can move m_active, the entry reported
 * first.
 */
#include "dialogs/app/files/FileListCtrl.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "app/ui/lists/OwnerData.h"
#include "app/ui/shell/Gesture.h"
#include "config/settings/Settings.h"
#include "airspace/dialogs/RowPaint.h"
#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "dialogs/app/files/FileRowText.h"
#include "dialogs/app/files/FileScanThread.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// Private message OnTap posts to this window, with 2 in wParam and the row in lParam, to have a
// row's full path shown.
constexpr UINT kShowPath = 0x470;
constexpr COLORREF kGrey = RGB(192, 192, 192), kFileListCtrlWhite = RGB(255, 255, 255), kGreen = RGB(0, 255, 0);

std::wstring FileListCtrlUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

// Empty when there is no backslash, and also for a file directly under the root, such as \a.igc.
std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) {
  const size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void FileListCtrlFill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The box takes half the square's shorter side, at least 6 pixels, and is centred. In a 40 by 40
// square at the origin size is 20: the black box runs from 10 to 30, the white inside from 11 to
// 29, and a pen 3 wide draws the tick from (14,20) down to (18,26) and up to (26,14).
void DrawCheckBox(HDC dc, const RECT& square, bool checked) {
  const int size = std::max(6, std::min(square.right - square.left, square.bottom - square.top) / 2);
  const int left = (square.left + square.right - size) / 2, top = (square.top + square.bottom - size) / 2;
  RECT box{left, top, left + size, top + size};
  FileListCtrlFill(dc, box, RGB(0, 0, 0));
  RECT inner{left + 1, top + 1, left + size - 1, top + size - 1};
  FileListCtrlFill(dc, inner, kFileListCtrlWhite);
  if (!checked) return;
  HPEN pen = CreatePen(0, std::max(1, size / 6), RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, left + size / 5, top + size / 2, nullptr);
  LineTo(dc, left + size * 2 / 5, top + size * 4 / 5);
  LineTo(dc, left + size * 4 / 5, top + size / 5);
  // GDI must not delete a pen that is still selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Both values are in days: 0.5 UTC with a zone of 0.25 gives 0.75, which is 18:00 local. An
// unknown zone leaves the time in UTC.
std::wstring LocalTimeText(double utc, double zone) {
  std::wstring text;
  FormatTime(text, utc + (zone != kFileListNoValue ? zone : 0), false);
  return text;
}

// The first line of a flight row: date, then the times and the duration.
std::wstring FlightHeadline(const CFlightListEntry& flight) {
  const double zone = flight.timeZone != kFileListNoValue ? flight.timeZone : 0;
  std::wstring date;
  FormatDate(date, flight.RowTime() + zone);
  // A negative state means the times are not known yet; the row keeps this text until
  // kFileTimesKnown makes the list repaint.
  if (flight.state < 0) return date + L" " + TranslatedText(45900, L"calculating...");
  const double takeoff = flight.takeoff != kFileListNoValue ? flight.takeoff : flight.RowTime();
  std::wstring line = date + L" " + LocalTimeText(takeoff, flight.timeZone);
  // Without a landing there is neither an end nor a duration to show, so the line stops after the
  // start time.
  if (flight.landing == kFileListNoValue) return line;
  return line + L"-" + LocalTimeText(flight.landing, flight.timeZone) + L" " + FlightDurationText(takeoff, flight.landing);
}

}  // namespace

// Empty parts are dropped, so a text without paths gives an empty vector rather than one empty
// path.
std::vector<std::wstring> SplitPathList(const std::wstring& text) {
  CStrList list;
  list.SetDelimitedText(text, true);
  std::vector<std::wstring> parts;
  for (int i = 0; i < list.GetSize(); ++i)
    if (!list.GetAt(i).empty()) parts.push_back(list.GetAt(i));
  return parts;
}

// For "IGC Files|*.igc|All Files|*.*||" bar is 9 and end is 15, so the 5 characters from 10 on,
// "*.igc", are split. With a single bar the rest of the text is taken.
std::vector<std::wstring> FilterPatterns(const std::wstring& filter) {
  const size_t bar = filter.find(L'|');
  std::vector<std::wstring> patterns;
  // Only the first entry's patterns: "IGC Files|*.igc|All Files|*.*||" searches "*.igc".
  if (bar != std::wstring::npos) {
    const size_t end = filter.find(L'|', bar + 1);
    patterns = SplitPathList(filter.substr(bar + 1, end == std::wstring::npos ? std::wstring::npos : end - bar - 1));
  }
  // Covers a filter without a bar as well as one with nothing between its bars, so a scan has at
  // least one pattern.
  if (patterns.empty()) patterns.push_back(L"*.*");
  return patterns;
}

CFileListCtrl::CFileListCtrl() = default;

// If WM_DESTROY has already ended the scan, StopScan finds no scanner and returns at once.
CFileListCtrl::~CFileListCtrl() {
  StopScan();
  if (m_font) DeleteObject(m_font);
  if (m_bold) DeleteObject(m_bold);
}

// The mode, filter and selection are read here, so they must be set before the window is
// subclassed; a later SetMode changes neither the row height nor the rows already loaded.
void CFileListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  m_decimal = LocaleDecimalSeparator();
  m_font = CreateListFont(false);
  m_bold = CreateListFont(true);
  HDC dc = ::plat::GetDC(m_hWnd);
  HGDIOBJ old = SelectObject(dc, m_font);
  SIZE size{};
  GetTextExtentPoint32(dc, L"H", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  // Room for three text lines in the logbook and two elsewhere, plus a small margin. With text 20
  // pixels high that is 4 + 66 = 70 or 4 + 44 = 48.
  m_rowHeight = 4 + static_cast<int>(size.cy * (m_mode == kFileLogbook ? 3.3 : 2.2));
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
  SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RECT client;
  GetClientRect(&client);
  // The scroll bar's width is left free, so the column still fits once enough rows arrive to show
  // the bar.
  InsertColumn(0, TranslatedText(45616, L"Name"), LVCFMT_LEFT, client.right - client.left - GetSystemMetrics(SM_CXVSCROLL), 0);
  // MeasureItem leaves the height alone while m_rowHeight is 0, so the rows need measuring again
  // now that it is set.
  RemeasureItems();
  if (m_mode == kFileFixedList) LoadFixedList();
  else StartScan();
}

void CFileListCtrl::StopScan() {
  if (!m_scanner) return;
  m_scanner->Stop();
  // release gives up ownership without deleting, which leaves reset nothing to destroy for an
  // abandoned scanner.
  if (m_scanner->IsAbandoned()) (void)m_scanner.release();  // its step still uses it
  m_scanner.reset();
}

// Here m_filter holds the files themselves and m_selection the ones to leave unchecked. A file
// that does not exist still gets a row, but with found false, which DrawItem shows in grey.
void CFileListCtrl::LoadFixedList() {
  const std::vector<std::wstring> unchecked = SplitPathList(m_selection);
  CCritSecLock lock(m_rows.lock);
  for (const std::wstring& path : SplitPathList(m_filter)) {
    auto entry = std::make_unique<CFileListEntry>();
    std::vector<FindData> found;
    if (FindFiles(path, found) > 0) {
      entry->find = found.front();
      entry->found = true;
      entry->localTime = FileTimeToLocalDays(entry->find.writeTime);
    }
    // Compared in upper case, so a stored \a.igc also unchecks \A.IGC.
    entry->checked = std::none_of(unchecked.begin(), unchecked.end(),
                                  [&](const std::wstring& u) { return FileListCtrlUpper(u) == FileListCtrlUpper(path); });
    m_rows.paths.push_back(path);
    m_rows.entries.push_back(std::move(entry));
    InsertItem(m_rows.Count() - 1, L"");
  }
  m_searchDone = true;
}

// Can be called again to restart the search: the earlier scan is ended first, since the rows it
// was filling are emptied below.
void CFileListCtrl::StartScan() {
  StopScan();
  DeleteAllItems();
  // Points into the entries that are about to be cleared, so it must not outlive them.
  m_active = nullptr;
  m_searchDone = false;
  SFileScanSetup setup;
  setup.mode = m_mode;
  setup.root = m_root;
  setup.patterns = FilterPatterns(m_filter);
  setup.excluded = {L"\\Windows"};
  setup.initial = SplitPathList(m_selection);
  setup.filter = m_callback;
  setup.ownFlightsOnly = m_mode == kFileLogbook && g_settings && g_settings->Read(&CSettings::system).filterLogbook;
  if (setup.ownFlightsOnly) setup.serialCode = OwnSerialCode();
  {
    CCritSecLock lock(m_rows.lock);
    m_rows.paths.clear();
    m_rows.entries.clear();
    // Logbook rows stand for flights, not files, so there the selection goes only to the scanner
    // in setup.initial and gets no rows here.
    if (m_mode != kFileLogbook) {
      for (const std::wstring& path : setup.initial) {
        auto entry = std::make_unique<CFileListEntry>();
        std::vector<FindData> found;
        // A missing path or a folder keeps its checked row, but without file data.
        if (FindFiles(path, found) > 0 && !(found.front().attributes & FILE_ATTRIBUTE_DIRECTORY)) {
          entry->find = found.front();
          entry->found = true;
          entry->localTime = FileTimeToLocalDays(entry->find.writeTime);
        }
        entry->checked = true;
        m_rows.paths.push_back(path);
        m_rows.entries.push_back(std::move(entry));
      }
      if (m_activeItemMode && !m_rows.entries.empty()) m_active = m_rows.entries.front().get();
    }
    // Done before the scanner starts, so that the row numbers in its messages match rows the
    // control already has.
    for (int i = 0; i < m_rows.Count(); ++i) InsertItem(i, L"");
  }
  m_scanner = std::make_unique<CFileScanThread>(m_rows, m_hWnd, std::move(setup));
  m_scanner->Start();
}

int CFileListCtrl::RowCount() {
  CCritSecLock lock(m_rows.lock);
  return m_rows.Count();
}

// The caller must hold the rows' lock. The active entry is kept as a pointer because rows inserted
// or deleted above it change its number but not its address. Gives -1 when no entry is active.
int CFileListCtrl::ActiveRowLocked() const {
  for (int i = 0; i < m_rows.Count(); ++i)
    if (m_rows.entries[static_cast<size_t>(i)].get() == m_active && m_active) return i;
  return -1;
}

// With rows A, B and C, where A and C are checked and C is active, the result lists C, then A. The
// active path is added whatever its check says, and the loop skips it so that it appears once.
std::wstring CFileListCtrl::GetCheckedPaths() {
  CStrList list;
  CCritSecLock lock(m_rows.lock);
  const int active = ActiveRowLocked();
  if (active >= 0) list.Add(m_rows.paths[static_cast<size_t>(active)]);
  for (int i = 0; i < m_rows.Count(); ++i) {
    const CFileListEntry* entry = m_rows.entries[static_cast<size_t>(i)].get();
    if (i != active && entry && entry->checked) list.Add(m_rows.paths[static_cast<size_t>(i)]);
  }
  return list.GetDelimitedText(true);
}

std::wstring CFileListCtrl::GetUncheckedPaths() {
  CStrList list;
  CCritSecLock lock(m_rows.lock);
  for (int i = 0; i < m_rows.Count(); ++i) {
    const CFileListEntry* entry = m_rows.entries[static_cast<size_t>(i)].get();
    if (!entry || !entry->checked) list.Add(m_rows.paths[static_cast<size_t>(i)]);
  }
  return list.GetDelimitedText(true);
}

std::wstring CFileListCtrl::GetFocusedPath() {
  const int mark = GetSelectionMark();
  CCritSecLock lock(m_rows.lock);
  return mark >= 0 && mark < m_rows.Count() ? m_rows.paths[static_cast<size_t>(mark)] : std::wstring();
}

void CFileListCtrl::SetActiveToFocused() {
  const int mark = GetSelectionMark();
  {
    CCritSecLock lock(m_rows.lock);
    if (mark < 0 || mark >= m_rows.Count()) return;
    CFileListEntry* entry = m_rows.entries[static_cast<size_t>(mark)].get();
    entry->checked = true;
    m_active = entry;
  }
  Invalidate();
}

// Without check boxes this works like a group of radio buttons: all checks are cleared before the
// row gets its own, and the control's selection follows. With them, the row's check is added to
// the others.
void CFileListCtrl::CheckItem(int row) {
  {
    CCritSecLock lock(m_rows.lock);
    if (row < 0 || row >= m_rows.Count()) return;
    if (!m_checkBoxes)
      for (auto& entry : m_rows.entries) entry->checked = false;
    m_rows.entries[static_cast<size_t>(row)]->checked = true;
  }
  if (!m_checkBoxes) {
    // Row -1 addresses all items at once and so clears the old selection.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetSelectionMark(row);
  }
  Invalidate();
}

// Unchecking the active row hands its role to the topmost row still checked, or to none. With A
// and C checked and B active, unchecking B makes A active. Checking a row never changes the active
// one.
void CFileListCtrl::ToggleRow(int row) {
  {
    CCritSecLock lock(m_rows.lock);
    if (row < 0 || row >= m_rows.Count()) return;
    CFileListEntry* entry = m_rows.entries[static_cast<size_t>(row)].get();
    entry->checked = !entry->checked;
    if (!entry->checked && entry == m_active) {
      m_active = nullptr;
      for (const auto& other : m_rows.entries)
        if (other->checked) {
          m_active = other.get();
          break;
        }
    }
  }
  Invalidate();
}

// Gives three lines for a flight and two for a file; DrawItem tells the kinds apart by that count.
// The texts are copies, usable after the lock is released. A row beyond the end gives no lines, as
// the scanner can change m_rows before the control has handled its message.
std::vector<std::wstring> CFileListCtrl::RowLines(int row, bool& bold0, bool& hasEntry) {
  CCritSecLock lock(m_rows.lock);
  bold0 = false;
  hasEntry = false;
  if (row < 0 || row >= m_rows.Count()) return {};
  const std::wstring& path = m_rows.paths[static_cast<size_t>(row)];
  const CFileListEntry* entry = m_rows.entries[static_cast<size_t>(row)].get();
  hasEntry = entry && entry->found;
  if (const auto* flight = dynamic_cast<const CFlightListEntry*>(entry)) {
    bold0 = true;
    std::wstring crew = FlightCrewText(flight->pilot, flight->gliderType, flight->gliderId, flight->competitionId);
    std::wstring file = NameOf(path) + (flight->upload != kFileListNoValue ? L"  (C)" : L"");
    return {FlightHeadline(*flight), crew, file};
  }
  std::wstring name = NameOf(path);
  if (hasEntry) name += L", " + FileDateSizeText(entry->localTime, entry->find.size, m_decimal);
  return {FolderOf(path), name};
}

std::wstring CFileListCtrl::RowText(int row) {
  bool bold = false, hasEntry = false;
  const std::vector<std::wstring> lines = RowLines(row, bold, hasEntry);
  std::wstring text;
  if (m_checkBoxes) {
    // RowLines has released the lock by now, so the row is checked against the count again.
    CCritSecLock lock(m_rows.lock);
    if (row >= 0 && row < m_rows.Count()) text = m_rows.entries[static_cast<size_t>(row)]->checked ? L"[x] " : L"[ ] ";
  }
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? L" | " : L"") + lines[i];
  return text;
}

void CFileListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (m_rowHeight > 0) item->itemHeight = static_cast<UINT>(m_rowHeight);
}

// Copies the row's state under the lock and paints without it, so slow drawing does not hold up
// the scanner.
void CFileListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
  const int row = static_cast<int>(item->itemID);
  const RECT& rect = item->rcItem;
  HDC dc = item->hDC;
  bool checked = false, active = false;
  {
    CCritSecLock lock(m_rows.lock);
    if (row >= 0 && row < m_rows.Count()) {
      const CFileListEntry* entry = m_rows.entries[static_cast<size_t>(row)].get();
      checked = entry->checked;
      active = entry == m_active;
    }
  }
  bool bold0 = false, hasEntry = false;
  const std::vector<std::wstring> lines = RowLines(row, bold0, hasEntry);
  const bool selected = (item->itemState & ODS_SELECTED) || GetDropTarget() == row;
  // Later choices win: stripes by row number, then green for the active row, then the system
  // highlight for a selected row or drop target.
  COLORREF background = row % 2 == 0 ? kGrey : kFileListCtrlWhite;
  COLORREF color = hasEntry ? RGB(0, 0, 0) : RGB(128, 128, 128);
  if (active) background = kGreen;
  if (selected) {
    background = GetSysColor(COLOR_HIGHLIGHT);
    color = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  FileListCtrlFill(dc, rect, background);
  int left = rect.left + 2;
  if (m_checkBoxes) {
    // As wide as the row is high, which is the area OnTap counts as the check box.
    const int square = rect.bottom - rect.top;
    DrawCheckBox(dc, RECT{rect.left, rect.top, rect.left + square, rect.bottom}, checked);
    left = rect.left + square;
  }
  SetBkMode(dc, 1 /*TRANSPARENT*/);
  SetTextColor(dc, color);
  const int width = rect.right - left - 2;
  int top = rect.top + 2;
  const bool logbook = lines.size() == 3;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Bold marks a flight's headline, but a file's second line, its name.
    const bool bold = logbook ? i == 0 : i == 1;
    HGDIOBJ old = SelectObject(dc, bold ? m_bold : m_font);
    std::wstring shown = lines[i];
    // Only the folder line is shortened to fit. The test measures with the font just selected, so
    // it has to come after SelectObject.
    if (!logbook && i == 0)
      shown = ShortenMiddle(shown, [&](const std::wstring& t) {
        SIZE size{};
        GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &size);
        return size.cx <= width;
      });
    SIZE size{};
    GetTextExtentPoint32(dc, L"H", 1, &size);
    RECT line{left, top, rect.right, top + size.cy};
    DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    top += size.cy;
    SelectObject(dc, old);
  }
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

// wParam is either one of two special codes or a row number, and with a number lParam tells
// insertion (not 0) from deletion (0).
void CFileListCtrl::OnScannerRow(WPARAM wParam, LPARAM lParam) {
  if (wParam == kFileSearchDone) {
    m_searchDone = true;
    if (GetItemCount() == 0) {
      AfxMessageBox(TranslatedText(45905, L"No file found!"), MB_OK | MB_ICONINFORMATION);
      // Closes the parent as its Cancel button would. Posting lets this handler return before the
      // dialog goes.
      if (HWND parent = ::plat::GetParent(m_hWnd)) ::plat::PostMessage(parent, WM_COMMAND, IDCANCEL, 0);
    }
    return;
  }
  if (wParam == kFileTimesKnown) {
    Invalidate();
    return;
  }
  const int row = static_cast<int>(wParam);
  if (lParam != 0) InsertItem(row, L"");
  else DeleteItem(row);
}

// True means the press is used up and the base class must not see it.
bool CFileListCtrl::OnTap(LPARAM point) {
  // The casts to short keep the sign: a low word of 0xFFFB is -5, not 65531.
  const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  int top = 0, row = -1;
  ItemFromPoint(at, top, row);
  if (row < 0 || row >= GetItemCount()) return false;
  const bool inCheckBox = m_checkBoxes && at.x < m_rowHeight;
  // A held press outside the check box shows the row's full path.
  if (!inCheckBox && RecognizeTapAndHold(m_hWnd, at.x, at.y, false)) {
    // Posted, so the message box opens only after the button press has been dealt with.
    PostMessage(kShowPath, 2, row);
    return true;
  }
  if (!m_checkBoxes) {
    // The press still goes on to the base class, hence false.
    CheckItem(row);
    return false;
  }
  if (!inCheckBox) return false;
  ToggleRow(row);
  return true;
}

LRESULT CFileListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MV_FILE_ROW: OnScannerRow(wParam, lParam); return 0;
    case kShowPath:
      if (wParam == 2) {
        // The path is copied out so that the lock is not held while the message box waits. The row
        // is checked again because rows may have gone since the message was posted.
        std::wstring path;
        {
          CCritSecLock lock(m_rows.lock);
          if (lParam >= 0 && lParam < m_rows.Count()) path = m_rows.paths[static_cast<size_t>(lParam)];
        }
        if (!path.empty()) AfxMessageBox(path, MB_OK | MB_ICONINFORMATION);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (OnTap(lParam)) return 0;
      break;
    case WM_DESTROY: StopScan(); break;
    case LVM_GETITEMTEXT:
      // Items are inserted with empty text, so a query for column 0 is answered from the row's
      // entry.
      return AnswerItemText(lParam, [this, wParam](int sub) { return sub == 0 ? RowText(static_cast<int>(wParam)) : std::wstring(); });
    default: break;
  }
  return CVtxListCtrl::WindowProc(msg, wParam, lParam);
}

