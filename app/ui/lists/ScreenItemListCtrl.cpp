/*
 * Lists the navboxes of a map page with a check box for each one's visibility, and carries the
 * checks back to the boxes in ApplyChecks. Fill picks the page, filters its items and stores the
 * box pointer as item data; UpdateRow then writes the columns from that box. The rows point at the
 * page's own objects, so Fill has to run again once a listed box is deleted. It also resets the
 * checks to the boxes' state, which drops ticks not yet applied.
 */
#include "app/ui/lists/ScreenItemListCtrl.h"

#include <algorithm>
#include <string>

#include "app/ui/commands/CommandTable.h"
#include "app/ui/lists/ActionListCtrl.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/style/Transparency.h"
#include "platform/ui/window/screen.h"

using namespace plat;

namespace {

struct Column {
  int32_t textId;
  const wchar_t* english;
  int percent;
};
// The percentages add up to 201, so the columns together are about twice as wide as the client
// area and the list scrolls sideways.
constexpr Column kColumns[] = {{45551, L"Name", 73}, {45552, L"Lin", 13}, {45553, L"Action", 50},
                               {45554, L"Fill", 25}, {45555, L"Size", 20}, {45556, L"Width", 20}};

// One hook serves every list of this class; the static inside the function exists from the first
// call on, whatever the order of start-up.
std::function<void(int32_t)>& MoveToFront() {
  static std::function<void(int32_t)> hook;
  return hook;
}

std::wstring Name(const CNavBox& box) {
  std::wstring name;
  if (box.longName) Translate(name, box.longNameTextId, box.longName);
  // The short name is used when there is no long name or its translation comes out empty.
  return name.empty() ? box.name : name;
}

std::wstring ActionName(int32_t action) {
  if (action <= 0) return CleanItemName(kNoActionCommand, L"<no action>");
  if (const CommandRow* row = FindCommand(action, MapCommandTable())) {
    std::wstring text;
    Translate(text, action, row->name);
    if (!text.empty()) return text;
  }
  // A command that is not in the table or has an empty translation still shows its number, as in
  // "[Action 512]".
  return L"[Action " + std::to_wstring(action) + L"]";
}

const wchar_t* SizeText(int32_t size) { return size == 1 ? L"L" : size == 2 ? L"X" : L"N"; }

bool Passes(const CNavBox& box, int32_t filter) {
  if (filter == kAllNavBoxes) return true;
  if (filter == kVisibleNavBoxes) return box.visible != 0;
  // Other filters are bit masks, and one shared bit is enough: filter 4 passes group bits 6, since
  // 6 & 4 is 4. The two special values are tested first so they are not read as masks.
  return (box.groupBits & filter) != 0;
}

}  // namespace

void CScreenItemListCtrl::SetMoveToFront(std::function<void(int32_t)> moveToFront) { MoveToFront() = std::move(moveToFront); }

void CScreenItemListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  SetExtendedStyle(LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  ReadCheckBoxStyle();
  RECT client;
  GetClientRect(&client);
  const int width = client.right - GetSystemMetrics(SM_CXVSCROLL);
  int index = 0;
  for (const Column& c : kColumns) {
    std::wstring heading;
    Translate(heading, c.textId, c.english);
    InsertColumn(index++, heading, LVCFMT_LEFT, width * c.percent / 100);
  }
  Fill(false);
}

// The page object being edited in the settings comes before the current page; with neither the
// result is null and the list stays empty.
CMapPage* CScreenItemListCtrl::ShownPage() const {
  CMapPage* page = nullptr;
  if (GetCurrentSettingsPageObject(page)) return page;
  if (g_settings && g_settings->GetCurrentPage(page)) return page;
  return nullptr;
}

void CScreenItemListCtrl::Fill(bool redraw) {
  if (!redraw) SetRedraw(false);
  DeleteAllItems();
  m_page = ShownPage();
  if (m_page) {
    for (CMapSym* item : m_page->items) {
      auto* box = dynamic_cast<CNavBox*>(item);
      // An object that casts to CNavBox but reports another kind is left out too.
      if (box == nullptr || box->GetKind() != CMapSym::kNavBox || !Passes(*box, m_filter)) continue;
      const int row = InsertItem(GetItemCount(), Name(*box));
      // The pointer has to be stored before UpdateRow, which reads the box back through ItemAt.
      SetItemData(row, reinterpret_cast<uintptr_t>(box));
      UpdateRow(row);
    }
  }
  if (!redraw) SetRedraw(true);
}

void CScreenItemListCtrl::SetGroupFilter(int32_t filter, bool redraw) {
  m_filter = filter;
  Fill(redraw);
}

void CScreenItemListCtrl::UpdateRow(int row) {
  const CNavBox* box = ItemAt(row);
  if (box == nullptr) return;
  SetCheck(row, box->visible != 0);
  SetItemText(row, 1, std::to_wstring(box->numLines));
  SetItemText(row, 2, ActionName(box->actionId));
  std::wstring fill;
  TransparencyToText(fill, box->alpha);
  SetItemText(row, 3, fill);
  SetItemText(row, 4, SizeText(box->fontIdx));
  // Locale integers carry no grouping, so the plain digits are the locale's.
  SetItemText(row, 5, std::to_wstring(box->width));
}

CNavBox* CScreenItemListCtrl::ItemAt(int row) const { return reinterpret_cast<CNavBox*>(GetItemData(row)); }

void CScreenItemListCtrl::ApplyChecks() {
  // The boxes switched off first: their places are free for those switched on.
  for (int row = 0; row < GetItemCount(); ++row)
    if (CNavBox* box = ItemAt(row); box && !GetCheck(row)) box->SetVisible(false);
  for (int row = 0; row < GetItemCount(); ++row) {
    CNavBox* box = ItemAt(row);
    if (box == nullptr) continue;
    const bool shown = GetCheck(row);
    // The old state is read before SetVisible changes it, because only boxes that were hidden
    // until now move to the front.
    const bool wasHidden = box->visible == 0;
    box->SetVisible(shown);
    if (!shown || !wasHidden || m_page == nullptr || !MoveToFront()) continue;
    const auto at = std::find(m_page->items.begin(), m_page->items.end(), box);
    if (at == m_page->items.end()) continue;
    const auto index = static_cast<uint16_t>(at - m_page->items.begin());
    const auto position = std::find(m_page->order.begin(), m_page->order.end(), index);
    // The hook takes the place in the page's order, not the index in items: for item 5 and an
    // order of 2, 5, 0 it gets 1. A box missing from either list is shown but not moved.
    if (position != m_page->order.end()) MoveToFront()(static_cast<int32_t>(position - m_page->order.begin()));
  }
}
