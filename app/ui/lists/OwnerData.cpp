/*
 * Copies row text into the buffer of a list view request, and turns a list's column order and
 * widths into byte vectors.
 */
#include "app/ui/lists/OwnerData.h"

#include <algorithm>
#include <numeric>

#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"

plat::LRESULT AnswerItemText(plat::LPARAM lParam, const std::function<std::wstring(int subItem)>& text) {
  auto* item = reinterpret_cast<plat::LVITEM*>(lParam);
  if (!item || !item->pszText || item->cchTextMax <= 0) return 0;
  const std::wstring shown = text(item->iSubItem);
  // One place is kept for the terminator: with cchTextMax 5, an eight-character text gives 4
  // characters, a null and the result 4.
  const size_t n = std::min(shown.size(), static_cast<size_t>(item->cchTextMax - 1));
  std::copy_n(shown.c_str(), n, item->pszText);
  item->pszText[n] = L'\0';
  return static_cast<plat::LRESULT>(n);
}

void StoreColumnLayout(CListCtrl& list, int columns, std::vector<uint8_t>& order, std::vector<uint8_t>& widths) {
  std::vector<int> o(static_cast<size_t>(columns)), w(static_cast<size_t>(columns));
  // The natural order stands if the list does not fill the array.
  std::iota(o.begin(), o.end(), 0);
  list.GetColumnOrderArray(o.data(), columns);
  for (int i = 0; i < columns; ++i) w[static_cast<size_t>(i)] = list.GetColumnWidth(i);
  const auto* ob = reinterpret_cast<const uint8_t*>(o.data());
  const auto* wb = reinterpret_cast<const uint8_t*>(w.data());
  // The ints keep the machine's own size and byte order.
  order.assign(ob, ob + o.size() * sizeof(int));
  widths.assign(wb, wb + w.size() * sizeof(int));
}
