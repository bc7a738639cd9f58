#pragma once
// The list of the menu page: the main menu's items in their order, moved by
// drag and drop or by the Up and Down buttons; saving needs the "Settings"
// and "Exit" items so the pilot can always get back.
#include <cstdint>
#include <vector>

#include "app/ui/lists/VtxListCtrl.h"

class CMenuItemListCtrl : public CVtxListCtrl {
 public:
  // One row per key of the settings' menu list.
  void Fill();
  // A "<no action>" row at the selection mark.
  void InsertEmpty();
  void DeleteMarked();
  // The marked row becomes the key's row.
  void ReplaceMarked(uint32_t key);
  void MoveMarkedUp() { SwapMarked(-1); }
  void MoveMarkedDown() { SwapMarked(1); }
  // False (nothing written) without the "Settings" or "Exit" item.
  bool SaveMenu() const;
  // The keys of the rows in list order.
  std::vector<uint32_t> Keys() const;

 protected:
  void PreSubclassWindow() override;
  void OnItemMoved(int from, int to) override;
  bool OnBeginDrag(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void SwapMarked(int step);
  void InsertRow(int at, uint32_t key);
};
