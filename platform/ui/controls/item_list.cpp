/*
 * Keeps an ordered list of strings with one data value each and a single selected index, -1 for
 * none. Insert and Delete shift that index so it follows its item, and Add goes through Insert, so
 * sorted additions get the same treatment. Both public searches run through Find, which ignores
 * case.
 */
#include "platform/ui/controls/item_list.h"

#include <algorithm>
#include <cwctype>

namespace plat::ctl {
namespace {

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = std::towlower(static_cast<wint_t>(a[i]));
    const auto cb = std::towlower(static_cast<wint_t>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // All shared characters match, so the shorter string sorts first: "ab" comes before "ABC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int ItemList::Add(const std::wstring& text, bool sorted) {
  size_t pos = m_items.size();
  if (sorted) {
    // The upper bound puts a new string after those equal to it, so duplicates stay in order of
    // arrival.
    pos = static_cast<size_t>(std::upper_bound(m_items.begin(), m_items.end(), text,
                                               [](const std::wstring& t, const Item& it) { return CompareNoCase(t, it.text) < 0; }) -
                              m_items.begin());
  }
  return Insert(static_cast<int>(pos), text);
}

int ItemList::Insert(int index, const std::wstring& text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  m_items.insert(m_items.begin() + index, Item{text, 0});
  if (m_selection >= index) ++m_selection;
  return index;
}

int ItemList::Delete(int index) {
  if (!Valid(index)) return -1;
  m_items.erase(m_items.begin() + index);
  // Deleting the selected item leaves nothing selected; no neighbour takes over.
  if (m_selection == index) m_selection = -1;
  else if (m_selection > index) --m_selection;
  return Count();
}

void ItemList::Clear() {
  m_items.clear();
  m_selection = -1;
}

int ItemList::Find(int start, const std::wstring& text, bool prefix) const {
  const int n = Count();
  for (int k = 1; k <= n; ++k) {
    // The start index itself is tried last: with 5 items and start 2 the order is 3, 4, 0, 1, 2.
    const int i = (start + k) % n;
    const std::wstring& t = At(i).text;
    const std::wstring candidate = prefix ? t.substr(0, text.size()) : t;
    if (CompareNoCase(candidate, text) == 0) return i;
  }
  return -1;
}

int ItemList::FindExact(int start, const std::wstring& text) const { return Find(start < 0 ? -1 : start, text, false); }
int ItemList::FindPrefix(int start, const std::wstring& text) const { return Find(start < 0 ? -1 : start, text, true); }

bool ItemList::Select(int index) {
  if (!Valid(index)) {
    m_selection = -1;
    return index == -1;
  }
  m_selection = index;
  return true;
}

}  // namespace plat::ctl
