#pragma once
// The list of the navboxes page: the navboxes of the map page the settings
// sheet edits, with their check box as visibility, line count, action, fill,
// size and width; applying the checks shows and hides them.
#include <cstdint>
#include <functional>

#include "app/ui/lists/VtxListCtrl.h"

class CMapPage;
class CNavBox;

inline constexpr int32_t kAllNavBoxes = -1;
inline constexpr int32_t kVisibleNavBoxes = -2;

class CScreenItemListCtrl : public CVtxListCtrl {
 public:
  void Fill(bool redraw = true);
  // -1 all, -2 only visible ones, else the navboxes sharing a group bit.
  void SetGroupFilter(int32_t filter, bool redraw = true);
  int32_t GetGroupFilter() const { return m_filter; }
  // Visibility from the check boxes; a navbox shown again comes to the front.
  void ApplyChecks();
  CNavBox* ItemAt(int row) const;
  // The row's columns again from its navbox.
  void UpdateRow(int row);
  // The map view's "bring to front" of a position in the page's order.
  static void SetMoveToFront(std::function<void(int32_t position)> moveToFront);

 protected:
  void PreSubclassWindow() override;

 private:
  CMapPage* ShownPage() const;
  int32_t m_filter = kAllNavBoxes;
  CMapPage* m_page = nullptr;
};
