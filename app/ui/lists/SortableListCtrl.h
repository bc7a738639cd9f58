#pragma once
// The base of the owner-data lists a header tap sorts: a tap on the sorted
// column turns its order, on another column sorts by it ascending (the sort
// is the 1-based column, negative descending); the rows' texts and the typed
// search (the first row from the start on whose name begins with the typed
// text, wrapping) come from the derived list.
#include <cstdint>
#include <string>

#include "app/ui/lists/VtxListCtrl.h"

class CSortableListCtrl : public CVtxListCtrl {
 protected:
  virtual int32_t CurrentSort() const = 0;
  virtual void SortByTap(int32_t sort) = 0;
  virtual std::wstring ItemText(int row, int subItem) = 0;
  // -1 when no row matches.
  virtual int FindTyped(const std::wstring& typed, int start);
  // The on-screen keyboard's query (0x47D): the list is a target whose text
  // starts empty, and a text typed there selects the first row it begins.
  plat::LRESULT AnswerKeyboard(plat::WPARAM what, plat::LPARAM data);

  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnChildNotify(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
};
