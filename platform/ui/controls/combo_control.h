#pragma once
#include "platform/ui/controls/control_base.h"
#include "platform/ui/controls/item_list.h"

namespace plat::ctl {

// Drop-down list and editable drop-down combo box. The editable kind owns an
// inner "Edit" child that holds its text; the dropped list is a pop-up of its
// own (combo_list.h).
class ComboControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  const ItemList& Items() const { return m_items; }
  bool Dropped() const { return m_list != nullptr; }
  HWND InnerEdit() const { return m_edit; }
  // Selection as the user makes it: selects, shows the text, closes the list, tells the parent.
  void UserSelect(int index);
  // The dropped list: below the box, or above it when the screen ends there.
  void OpenList();
  void CloseList();
  HWND ListWindow() const { return m_list; }

 private:
  bool Editable() const { return (Style() & 0x3) == CBS_DROPDOWN || (Style() & 0x3) == CBS_SIMPLE; }
  void ShowSelectionText();
  RECT ListRect() const;
  bool ListKey(WPARAM key);
  // The focus came to the box or its inner edit, or left both: the parent
  // hears once of each.
  void FocusEntered();
  void FocusLeft();
  ItemList m_items;
  bool m_focused = false;
  HWND m_edit = nullptr;
  HWND m_list = nullptr;
  int m_dropHeight = 0;  // the box and its list together, as the dialog template gives it
};

// Plain list of strings with one selection.
class ListBoxControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  const ItemList& Items() const { return m_items; }
  // Also the rows of a combo box's dropped list.
  static int ItemHeight();
  int TopIndex() const { return m_top; }
  void UserSelect(int index);

 private:
  ItemList m_items;
  int m_top = 0;
};

}  // namespace plat::ctl
