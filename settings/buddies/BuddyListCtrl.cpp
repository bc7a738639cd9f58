/*
 * Keeps sorted copies of the user's aliases and shows them as list rows. Refill does the whole job
 * each time: it empties the list, collects the aliases with source 'U', sorts them by m_sort and
 * inserts them. Setup and SortBy set m_sort and the header arrow, then call Refill. Each row's
 * item data is its index in m_buddies, which is how BuddyAt gets from a row to its copy.
 */
#include "settings/buddies/BuddyListCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "core/locale/Localization.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/RpIds.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/screen.h"

using namespace plat;

namespace {

// Takes the 1-based column that m_sort uses, one more than the list's own. Column 1 and anything
// unexpected sort by id.
int Compare(const SBuddyRow& a, const SBuddyRow& b, int column) {
  switch (column) {
    case 2: return rp::CompareNoCase(a.compId, b.compId);
    case 3: return rp::CompareNoCase(a.reg, b.reg);
    case 4: return rp::CompareNoCase(a.name, b.name);
    default: return rp::CompareIdKeys(a.idType, a.id, b.idType, b.id);
  }
}

}  // namespace

void CBuddyListCtrl::Setup() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  RECT client;
  GetClientRect(&client);
  const int width = client.right - GetSystemMetrics(SM_CXVSCROLL);
  // More than the width together: the list scrolls sideways.
  InsertColumn(0, TranslatedText(46150, L"Code"), LVCFMT_LEFT, width * 30 / 100);
  InsertColumn(1, L"CID", LVCFMT_LEFT, width * 20 / 100);
  InsertColumn(2, L"Reg", LVCFMT_LEFT, width * 30 / 100);
  InsertColumn(3, TranslatedText(46151, L"Name"), LVCFMT_LEFT, width * 70 / 100);
  m_sort = 1;
  ShowArrow(0, HDF_SORTUP);
  Refill();
}

void CBuddyListCtrl::Refill() {
  DeleteAllItems();
  m_buddies.clear();
  m_aliases.ForEachItem([&](const CRadarAliasItem& item) {
    if (item.source != L'U') return;
    m_buddies.push_back(SBuddyRow{item.idType, item.id, item.GetIdText(), item.texts[CRadarAliasItem::kCompId],
                                  item.texts[CRadarAliasItem::kReg], item.texts[CRadarAliasItem::kName]});
  });
  // The sort is stable, so reversing first makes rows with equal keys appear with the last one
  // visited on top.
  std::reverse(m_buddies.begin(), m_buddies.end());
  const int column = std::abs(m_sort);
  const bool down = m_sort < 0;
  std::stable_sort(m_buddies.begin(), m_buddies.end(), [&](const SBuddyRow& a, const SBuddyRow& b) {
    const int order = Compare(a, b, column);
    // Equal rows give false in both directions, as std::stable_sort requires; negating the
    // ascending result would break that.
    return down ? order > 0 : order < 0;
  });
  for (size_t i = 0; i < m_buddies.size(); ++i) {
    const SBuddyRow& buddy = m_buddies[i];
    const int item = InsertItem(static_cast<int>(i), buddy.idText);
    SetItemText(item, 1, buddy.compId);
    SetItemText(item, 2, buddy.reg);
    SetItemText(item, 3, buddy.name);
    SetItemData(item, i);
  }
}

void CBuddyListCtrl::SortBy(int column) {
  const int previous = std::abs(m_sort) - 1;
  // With m_sort at 3, a tap on column 2 gives -3 and another gives 3; a tap on column 0 gives 1,
  // ascending.
  m_sort = previous == column ? -m_sort : column + 1;
  if (previous != column) ShowArrow(previous, 0);
  ShowArrow(column, m_sort > 0 ? HDF_SORTUP : HDF_SORTDOWN);
  Refill();
}

const SBuddyRow* CBuddyListCtrl::BuddyAt(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  const uintptr_t index = GetItemData(item);
  // Points into m_buddies, so the result is good only until the next Refill.
  return index < m_buddies.size() ? &m_buddies[index] : nullptr;
}

void CBuddyListCtrl::ShowArrow(int column, int32_t format) {
  CHeaderCtrl* header = GetHeaderCtrl();
  if (!header) return;
  HDITEM item;
  item.mask = HDI_FORMAT;
  if (!header->GetItem(column, &item)) return;
  // Clears both arrow bits and keeps the other format bits, such as the alignment. A format of 0
  // just removes the arrow.
  item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | format;
  header->SetItem(column, &item);
}
