/*
 * Lists the radar targets in an owner-drawn, sortable report. Rows come from a snapshot of the
 * radar container, which Refill renews and sorts; row numbers are valid for that snapshot only, so
 * a selection is carried across by the target's id text in m_selectId. OnFix just stores the fix
 * under m_fixLock and posts a message, and OnFixUpdate does the list work when a refresh is due.
 * TakeSelected has to run while the window exists; HeldTarget then serves the choice after it is
 * gone.
 */
#include "dialogs/app/cursor/RadarListCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/ui/lists/OwnerData.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/objects/ItfArray.h"
#include "core/style/ScreenScale.h"
#include "dialogs/app/cursor/TrafficSourceIcon.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "dialogs/waypoint/WaypointListCtrl.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "flight/traffic/Rp.h"
#include "mapscreen/symbols/KestraSym.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "render/canvas/DibCanvas.h"
#include "render/canvas/IconStrip.h"

using namespace plat;

namespace {

// Percent of the usable width. The sum is 155, so with the default widths the last columns are
// reached by scrolling sideways.
constexpr int kDefaultPercent[kRadarColumns] = {35, 17, 16, 17, 20, 10, 20, 20};
constexpr COLORREF kRadarListCtrlWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kBuddyOdd = RGB(0xFF, 0xC0, 0x7F);
constexpr COLORREF kBuddyEven = RGB(0xFC, 0xAE, 0x5F);
constexpr double kRadarListCtrlUnset = CWpBase::kUnset;
constexpr uint32_t kRadarListCtrlTargetWaitMs = 1000;
// Fix and target times are counted in days; this turns a difference into seconds.
constexpr double kRadarListCtrlSecondsPerDay = 86400.0;
constexpr int kTextIndent = 4;
constexpr int kSourceColumn = 5;

bool RadarListCtrlIsSet(double v) { return v != kRadarListCtrlUnset; }

// Puts the active unit in place of the first %s: "Dis [%s]" becomes "Dis [km]" when the unit name
// is km, and "Dis []" when no units are set. A translation without %s is left as it is.
std::wstring WithUnit(int32_t id, const wchar_t* english, EQuantity q) {
  std::wstring text = TranslatedText(id, english);
  const std::wstring unit = g_activeUnits ? g_activeUnits->Quantity(q).unitName : std::wstring();
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, unit);
  return text;
}

// Column 0..4 sort by name, distance, bearing, climb, altitude; the others by name.
CRadarEnum::SortKey RadarListCtrlKeyOf(int32_t sort) {
  // The sort value is a column number counted from 1, and its sign is the direction: -2 gives case
  // 1, distance, in the reverse direction. The cursor distance has no column, so it is tested
  // first.
  if (std::abs(sort) == kRadarDistanceSort) return CRadarEnum::kByCursorDistance;
  switch (std::abs(sort) - 1) {
    case 1: return CRadarEnum::kByDistance;
    case 2: return CRadarEnum::kByBearing;
    case 3: return CRadarEnum::kByClimb;
    case 4: return CRadarEnum::kByAltitude;
    default: return CRadarEnum::kByName;
  }
}

// Minutes and seconds since the target's last update, without hours: 125 s gives "2:05" and 3725 s
// gives "62:05". Dashes stand for a missing time on either side and for a target that is newer
// than the fix by more than the rounding.
std::wstring Elapsed(const CRp& target, double fixTime) {
  if (!RadarListCtrlIsSet(target.lastUpdateTime) || target.lastUpdateTime <= 0 || fixTime < 1) return L"---";
  const long seconds = std::lround((fixTime - target.lastUpdateTime) * kRadarListCtrlSecondsPerDay);
  if (seconds < 0) return L"---";
  wchar_t text[32];
  swprintf(text, 32, L"%ld:%02ld", seconds / 60, seconds % 60);
  return text;
}

// The texts of one target's row.
std::wstring Cell(const CRp& t, int column, double fixTime) {
  std::wstring out;
  CUnitConverter* units = g_activeUnits;
  switch (column) {
    // A target without a name is shown by its id.
    case 0: out = t.GetName().empty() ? t.GetIdText() : std::wstring(t.GetName()); break;
    case 1:
      if (units && RadarListCtrlIsSet(t.distance)) units->FormatDistanceAuto(out, t.distance, false);
      break;
    case 2:
      if (units && RadarListCtrlIsSet(t.bearing) && t.HasBearing()) units->FormatBearing(out, t.bearing, false, true, false);
      break;
    case 3:
      if (const double climb = t.GetClimbRate(15); units && RadarListCtrlIsSet(climb)) units->FormatVario(out, climb, false);
      break;
    case 4:
      if (const double altitude = t.GetAnyAltitude(); units && RadarListCtrlIsSet(altitude))
        units->FormatAltitude(out, L"%.0f", altitude, false);
      break;
    case 5: out = t.idType == L'N' ? L"N" : (t.source == L'I' ? L"I" : L"-"); break;
    // The five codes are placed side by side as one string.
    case 6: out = {t.idType, t.source, t.aliasState, t.noTrack, t.idClass}; break;
    case 7: out = Elapsed(t, fixTime); break;
    default: break;
  }
  // Just the measured values get dashes; an empty text in another column stays empty.
  if (out.empty() && column >= 1 && column <= 4) out = L"---";
  return out;
}

// Measures with the font selected into dc at the time, so the caller selects the font first.
int RadarListCtrlTextHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32(dc, L"H", 1, &size);
  return size.cy;
}

}  // namespace

CRadarListCtrl::CRadarListCtrl() {
  m_currentFix.Clear();
  m_latestFix.Clear();
  if (g_settings) m_sort = g_settings->Read(&CSettings::dialogs).radarSort;
  // A stored sort of 0 or beyond the last column falls back to 1, by name.
  if (m_sort == 0 || std::abs(m_sort) > kRadarColumns) m_sort = 1;
  // Starts from the map's fix, so elapsed times can be shown before the first OnFix.
  if (CMapView* view = GetMapView()) m_currentFix = view->GetCurrentFix();
}

CRadarListCtrl::~CRadarListCtrl() {
  // Normally OnDestroyList has already unregistered the list; the flag covers a list that is still
  // registered. This comes first so that no fix is delivered to a half-destroyed object.
  if (m_listening) RemoveDialogFixListener(this);
  ReleaseHeld();
  ItfSafeRelease(m_snapshot);
  if (m_font) DeleteObject(m_font);
}

void CRadarListCtrl::ReleaseHeld() {
  if (m_held) m_held->Release();
  m_held = nullptr;
}

// Sets up the attached list. The order counts: the row height is needed before the items are
// measured again, the columns before the rows are filled, and the list follows the fixes last,
// when it is ready for them.
void CRadarListCtrl::PreSubclassWindow() {
  CSortableListCtrl::PreSubclassWindow();
  LOGFONTW font{};
  if (g_settings) g_settings->fonts[kFontListItem].GetLogFont(&font);
  if (font.lfHeight == 0) font.lfHeight = -12;
  m_font = CreateFontIndirect(&font);
  HDC dc = ::plat::GetDC(m_hWnd);
  const int h0 = 2 * RadarListCtrlTextHeight(dc);
  HGDIOBJ old = SelectObject(dc, m_font);
  const int listHeight = RadarListCtrlTextHeight(dc) * 3 / 2;
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  // The row height is one and a half text heights of the list font, kept between h0 and twice h0.
  // With h0 = 32, a font height of 30 gives 45, a height of 20 gives 30 and so 32, and a height of
  // 50 gives 75 and so 64.
  m_rowHeight = h0 < listHeight ? std::min(2 * h0, listHeight) : h0;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_SUBITEMIMAGES);
  InsertColumns();
  // The control may have asked for the item height before m_rowHeight was known, so it is made to
  // ask again.
  RemeasureItems();
  Refill();
  m_parent = ::plat::GetParent(m_hWnd);
  AddDialogFixListener(this);
  m_listening = true;
}

void CRadarListCtrl::InsertColumns() {
  const std::wstring headers[kRadarColumns] = {TranslatedText(45482, L"Name"),
                                               WithUnit(45485, L"Dis [%s]", EQuantity::Distance),
                                               TranslatedText(45484, L"Brg"),
                                               WithUnit(46089, L"Var [%s]", EQuantity::VertSpeed),
                                               WithUnit(46090, L"Alt [%s]", EQuantity::Altitude),
                                               TranslatedText(46091, L"Src"),
                                               TranslatedText(46092, L"Status"),
                                               TranslatedText(46093, L"Elapsed")};
  CDialogStateSettings saved;
  if (g_settings) saved = g_settings->Read(&CSettings::dialogs);
  RECT client;
  GetClientRect(&client);
  // Room for the vertical scroll bar is taken off. With 220 left, the name column gets 220 * 35 /
  // 100 = 77.
  const int width = std::max(client.Width() - GetSystemMetrics(SM_CXVSCROLL), 40);
  // Saved widths are raw ints, one for each column. A block of another size, such as an empty one,
  // is ignored and the defaults apply.
  const bool savedWidths = saved.radarColWidth.size() == sizeof(int) * kRadarColumns;
  for (int i = 0; i < kRadarColumns; ++i) {
    int w = width * kDefaultPercent[i] / 100;
    if (savedWidths) std::copy_n(saved.radarColWidth.data() + i * sizeof(int), sizeof(int), reinterpret_cast<uint8_t*>(&w));
    InsertColumn(i, headers[i], LVCFMT_LEFT, w, i);
  }
  // The same size check as for the widths. The order is set after the loop because it refers to
  // all the columns.
  if (saved.radarColOrder.size() == sizeof(int) * kRadarColumns) {
    int order[kRadarColumns];
    std::copy_n(saved.radarColOrder.data(), sizeof(order), reinterpret_cast<uint8_t*>(order));
    SetColumnOrderArray(kRadarColumns, order);
  }
}

int CRadarListCtrl::GetCount() const { return m_snapshot ? m_snapshot->GetCount() : 0; }

// Sorts the snapshot and moves the arrow in the header to match. It does not touch the rows on
// screen; Refill does that.
void CRadarListCtrl::SortSnapshot() {
  if (m_snapshot) m_snapshot->Sort(RadarListCtrlKeyOf(m_sort), m_sort > 0, nullptr);
  CHeaderCtrl* header = m_hWnd ? GetHeaderCtrl() : nullptr;
  for (int column = 0; header && column < kRadarColumns; ++column) {
    HDITEM item;
    item.mask = HDI_FORMAT;
    header->GetItem(column, &item);
    // Both arrow bits are cleared and the format is written back, so the column keeps its
    // alignment and at most one column shows an arrow.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (std::abs(m_sort) == column + 1) item.fmt |= m_sort > 0 ? HDF_SORTUP : HDF_SORTDOWN;
    header->SetItem(column, &item);
  }
}

void CRadarListCtrl::SetSort(int32_t sort) {
  m_sort = sort;
  // The selected row stays selected in the new order.
  if (m_selectId.empty() && m_hWnd) {
    const int row = GetSelectionMark();
    if (row >= 0 && m_snapshot)
      if (auto* t = static_cast<CRp*>(m_snapshot->GetAt(row, ITF_LOCK_SHARED, kRadarListCtrlTargetWaitMs))) {
        m_selectId = t->GetIdText();
        t->Unlock(ITF_LOCK_SHARED);
        t->Release();
      }
  }
  SortSnapshot();
  Refill();
}

// Brings rows and snapshot into step. The snapshot is taken again only when the container has
// changed, but it is sorted each time. Without a window it stops after the sort and m_selectId
// waits for a later call.
void CRadarListCtrl::Refill() {
  CRadarContainer& container = GetRadarContainer();
  if (!m_snapshot) m_snapshot = new CRadarEnum(&container);
  else if (!m_snapshot->IsUpToDate(&container)) m_snapshot->Snapshot(&container);
  SortSnapshot();
  if (!m_hWnd) return;
  SetItemCount(m_snapshot->GetCount());
  // The first row is selected unless the wanted id is found; -1 stands for an empty list.
  int row = m_snapshot->GetCount() > 0 ? 0 : -1;
  if (!m_selectId.empty()) {
    for (int32_t i = 0; i < m_snapshot->GetCount(); ++i) {
      auto* t = static_cast<CRp*>(m_snapshot->GetAt(i, ITF_LOCK_SHARED, kRadarListCtrlTargetWaitMs));
      // A target that cannot be locked in time is passed over, so the wanted one may be missed and
      // row 0 stays selected.
      if (!t) continue;
      const bool match = t->GetIdText() == m_selectId;
      t->Unlock(ITF_LOCK_SHARED);
      t->Release();
      if (match) {
        row = i;
        break;
      }
    }
    m_selectId.clear();
  }
  SelectRow(row);
  Invalidate();
}

void CRadarListCtrl::SelectRow(int row) {
  // Index -1 addresses all items, so the old selection goes before the new one is set.
  SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SetSelectionMark(row);
  if (row < 0) return;
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EnsureVisible(row);
}

// Keeps the selected target referenced in m_held for HeldTarget. Nothing is held when no row is
// selected, the target cannot be locked in time or it has no bearing; an earlier choice is dropped
// in any case.
void CRadarListCtrl::TakeSelected() {
  ReleaseHeld();
  if (!m_hWnd || !m_snapshot) return;
  int row = GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) row = GetSelectionMark();
  if (row < 0 || row >= m_snapshot->GetCount()) return;
  auto* t = static_cast<CRp*>(m_snapshot->GetAt(row, ITF_LOCK_SHARED, kRadarListCtrlTargetWaitMs));
  if (!t) return;
  const bool bearing = t->HasBearing();
  t->Unlock(ITF_LOCK_SHARED);
  if (bearing)
    m_held = t;  // keeps the reference
  else
    t->Release();
}

CRp* CRadarListCtrl::HeldTarget() {
  if (!m_held) return nullptr;
  // This reference is for the caller; the list's own stays in m_held until ReleaseHeld.
  m_held->AddRef();
  return static_cast<CRp*>(ItfLockReferenced(m_held, ITF_LOCK_SHARED, kRadarListCtrlTargetWaitMs));
}

std::wstring CRadarListCtrl::CellText(int row, int column) {
  if (!m_snapshot || row < 0 || row >= m_snapshot->GetCount()) return {};
  // No waiting here, as this runs while painting: a target that is busy gives an empty cell until
  // the next redraw.
  auto* t = static_cast<CRp*>(m_snapshot->GetAt(row, ITF_LOCK_SHARED, 0));
  if (!t) return {};
  double fixTime;
  {
    // The time is copied out, so m_fixLock is not held while the text is formatted.
    CCritSecLock lock(m_fixLock);
    fixTime = m_currentFix.time;
  }
  std::wstring text = Cell(*t, column, fixTime);
  t->Unlock(ITF_LOCK_SHARED);
  t->Release();
  return text;
}

// Leaves the list alone: the fix is stored and OnFixUpdate picks it up from the window's message
// queue. A newer fix simply overwrites one not yet picked up.
void CRadarListCtrl::OnFix(const CGpsFix& fix) {
  {
    CCritSecLock lock(m_fixLock);
    m_latestFix = fix;
  }
  if (m_hWnd) ::PostMessageUnique(m_hWnd, WM_MV_FIX_UPDATE, 0, 0);
}

void CRadarListCtrl::OnFixUpdate() {
  // When no refresh is due the fix stays in m_latestFix and a later message takes it over.
  if (!CheckUpdateDue(m_refresh)) return;
  {
    CCritSecLock lock(m_fixLock);
    m_currentFix = m_latestFix;
  }
  if (m_snapshot && !m_snapshot->IsUpToDate(&GetRadarContainer())) {
    // Refill may give the selected target another row, so its id is noted first. With no wait, a
    // busy target loses the selection to the first row.
    const int row = GetSelectionMark();
    if (row >= 0 && m_selectId.empty())
      if (auto* t = static_cast<CRp*>(m_snapshot->GetAt(row, ITF_LOCK_SHARED, 0))) {
        m_selectId = t->GetIdText();
        t->Unlock(ITF_LOCK_SHARED);
        t->Release();
      }
    Refill();
  }
  // Passes the update on, so the page can refresh what depends on the fix.
  if (m_parent && IsWindow(m_parent)) ::PostMessageUnique(m_parent, WM_MV_FIX_UPDATE, 0, 0);
  Invalidate();
}

// Runs on WM_DESTROY, while the header can still be asked for its column layout. The order by
// cursor distance is not stored, so the next list opens with the last column sort.
void CRadarListCtrl::OnDestroyList() {
  if (m_listening) RemoveDialogFixListener(this);
  m_listening = false;
  if (g_settings) {
    auto lock = g_settings->WriteLock();
    CDialogStateSettings& saved = g_settings->dialogs;
    if (std::abs(m_sort) != kRadarDistanceSort) saved.radarSort = m_sort;
    StoreColumnLayout(*this, kRadarColumns, saved.radarColOrder, saved.radarColWidth);
  }
  if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd))
    ::plat::PostMessage(view->m_hWnd, CMapView::kMsgNotice, 4, 0);
}

LRESULT CRadarListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MV_FIX_UPDATE: OnFixUpdate(); return 0;
    // Breaks instead of returning, so the base class handles the message as well.
    case WM_DESTROY: OnDestroyList(); break;
    default: break;
  }
  return CSortableListCtrl::WindowProc(msg, wParam, lParam);
}

void CRadarListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
  // Before PreSubclassWindow has worked out a height, the control's own value stands.
  if (m_rowHeight > 0) item->itemHeight = static_cast<UINT>(m_rowHeight);
}

// Paints a whole row: the background by state, buddy flag and odd or even row, then the cells from
// left to right in the order the user sees. Selection colours win over the buddy colours.
void CRadarListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
  const int row = static_cast<int>(item->itemID);
  const RECT& rect = item->rcItem;
  bool buddy = false;
  if (m_snapshot)
    if (auto* t = static_cast<CRp*>(m_snapshot->GetAt(row, ITF_LOCK_SHARED, 0))) {
      buddy = t->buddy == L'Y';
      t->Unlock(ITF_LOCK_SHARED);
      t->Release();
    }
  const bool selected = (item->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
  COLORREF background = buddy ? (row % 2 == 0 ? kBuddyEven : kBuddyOdd) : (row % 2 == 0 ? kSilver : kRadarListCtrlWhite);
  COLORREF colour = RGB(0, 0, 0);
  if (selected) {
    background = GetSysColor(COLOR_HIGHLIGHT);
    colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(item->hDC, &rect, brush);
  DeleteObject(brush);
  // Starts as the plain order, which remains if the control does not supply one.
  int order[kRadarColumns] = {0, 1, 2, 3, 4, 5, 6, 7};
  GetColumnOrderArray(order, kRadarColumns);
  HGDIOBJ oldFont = SelectObject(item->hDC, m_font);
  SetBkMode(item->hDC, 1 /*TRANSPARENT*/);
  SetTextColor(item->hDC, colour);
  // Stays locked until the cells are drawn, since both icons read it. When it is null the row is
  // drawn without icons.
  CRp* target = m_snapshot ? static_cast<CRp*>(m_snapshot->GetAt(row, ITF_LOCK_SHARED, 0)) : nullptr;
  int left = rect.left;
  for (int column : order) {
    const int width = GetColumnWidth(column);
    if (column == kSourceColumn && target) {
      DrawSourceIcon(item->hDC, *target, left, rect, background);
      left += width;
      continue;
    }
    // The result moves the name to the right: a 16 pixel icon returns 20, so the text starts at
    // left + 24. A result of 0 means no icon was drawn.
    const int icon = column == 0 && target ? DrawTypeIcon(item->hDC, *target, left, rect, background) : 0;
    RECT cell{left + kTextIndent + icon, rect.top, left + width - 1, rect.bottom};
    const std::wstring text = CellText(row, column);
    DrawText(item->hDC, text.c_str(), static_cast<int>(text.size()), &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    left += width;
  }
  // The old font goes back before the DC is returned, because m_font must not be deleted while it
  // is selected.
  SelectObject(item->hDC, oldFont);
  if (target) {
    target->Unlock(ITF_LOCK_SHARED);
    target->Release();
  }
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &rect);
}

// Draws the aircraft symbol on the small canvas and copies it into the row. It returns the width
// used, or 0 without a map page or a symbol for the type. The canvas has to be prepared before the
// symbol is laid out on it.
int CRadarListCtrl::DrawTypeIcon(HDC dc, const CRp& target, int left, const RECT& row, COLORREF background) {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentOrFirstPage(page) || !page) return 0;
  if (!m_symbols) m_symbols = std::make_unique<CKestraSymSet>();
  CKestraSym* symbol = m_symbols->GetForType(target.aircraftType);
  if (!symbol || !symbol->GetDef()) return 0;
  const int size = IconSize();
  PrepareIcon(size, background);
  symbol->SetFactor(size == 24 ? 1.0 : 0.7);
  symbol->rect = {0, 0, 0, 0};
  symbol->Layout(m_icon.get(), page, size, size);
  symbol->CenterOn(POINT{size / 2, size / 2}, size, size);
  const double own = m_currentFix.GetAltitude();
  symbol->DrawTarget(m_icon.get(), page, own, &target, true, 0, 0.0);
  BlitIcon(dc, left, row, size);
  return size + kTextIndent;
}

// A scale of exactly 1.5 still gives 16 pixels; 2.0 gives 24.
int CRadarListCtrl::IconSize() { return GetScreenScaleX() > 1.5 ? 24 : 16; }

// One canvas serves both kinds of icon, so an icon has to be copied out before the next is
// prepared. It is filled with the row's colour because BlitIcon copies the full square.
void CRadarListCtrl::PrepareIcon(int size, COLORREF background) {
  if (!m_icon) m_icon = std::make_unique<CDibCanvas>();
  m_icon->Resize(size, size, false);
  m_icon->FillRect(RECT{0, 0, size, size}, background);
}

void CRadarListCtrl::BlitIcon(HDC dc, int left, const RECT& row, int size) {
  // Centred in the row: a 24 pixel icon in a row from 100 to 140 starts at 108.
  const int top = row.top + (row.bottom - row.top - size) / 2;
  BitBlt(dc, left + kTextIndent, top, size, size, m_icon->GetDC(), 0, 0, SRCCOPY);
}

void CRadarListCtrl::DrawSourceIcon(HDC dc, const CRp& target, int left, const RECT& row, COLORREF background) {
  const int size = IconSize();
  // The strip is made on first use and again when the icon size has changed.
  if (!m_sourceIcons || m_sourceIcons->GetIconSize() != size) m_sourceIcons = MakeTrafficSourceIcons(size);
  PrepareIcon(size, background);
  m_sourceIcons->DrawIcon(m_icon->GetDC(), 0, 0, TrafficSourceIconOf(target));
  BlitIcon(dc, left, row, size);
}
