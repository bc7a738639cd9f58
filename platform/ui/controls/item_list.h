#pragma once
// The strings and item data of a combo box or list box, with the current selection.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

namespace plat::ctl {

class ItemList {
 public:
  struct Item {
    std::wstring text;
    uintptr_t data = 0;
  };
  // Index of the new item; sorted lists insert in case-insensitive order.
  int Add(const std::wstring& text, bool sorted);
  // index -1 appends; -1 when out of range.
  int Insert(int index, const std::wstring& text);
  // Remaining count, or -1 when out of range.
  int Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  const Item& At(int index) const { return m_items[static_cast<size_t>(index)]; }
  Item& At(int index) { return m_items[static_cast<size_t>(index)]; }
  // Case-insensitive search after index start (-1 = whole list), wrapping; -1 when absent.
  int FindExact(int start, const std::wstring& text) const;
  int FindPrefix(int start, const std::wstring& text) const;
  int Selection() const { return m_selection; }
  // -1 clears; false when out of range (selection cleared as the controls do).
  bool Select(int index);

 private:
  int Find(int start, const std::wstring& text, bool prefix) const;
  std::vector<Item> m_items;
  int m_selection = -1;
};

}  // namespace plat::ctl
