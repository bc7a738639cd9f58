#pragma once
#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_base.h"
#include "platform/ui/controls/listview_control.h"

namespace plat::ctl {

// Column header. The header of a list view (LVM_GETHEADER) is a view of the
// list's own columns: what it changes the list shows, sort marks included. A
// header made on its own keeps and draws its items itself; a tap on an item
// sends HDN_ITEMCLICK.
class HeaderControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  using Item = ListViewControl::Column;
  // The list view this header belongs to, else null.
  HWND List() const;
  std::vector<Item>& Items();
  std::vector<int>& Order();
  int Insert(int index, const HDITEM& item);
  bool Delete(int index);
  bool Get(int index, HDITEM* item);
  bool Set(int index, const HDITEM& item);
  RECT ItemRect(int index);
  void Changed();
  std::vector<Item> m_items;
  std::vector<int> m_order;
};

}  // namespace plat::ctl
