#pragma once
// The base of the program's lists, made for the stylus: a horizontal stroke
// from one outer third to the other turns the page of the sheet holding the
// list; in a single-selection list a drag of more than 8 pixels scrolls like a
// joystick (the further from the press, the faster) until the stylus lifts,
// and an item picked for moving (BeginDrag) drops on the item under the
// stylus; in a multi-selection list the stylus selects a range from the
// anchor, scrolling when it leaves the list, or toggles each tapped item.
#include <cstdint>

#include "platform/ui/controls/common_control_wrappers.h"

inline constexpr plat::UINT WM_MV_SCROLL_STEP = 0x466;
inline constexpr plat::WPARAM kSelfPostedMove = 0x1000;

class CVtxListCtrl : public CListCtrl {
 public:
  void SetNoStylusScrolling(bool off) { m_noStylusScrolling = off; }
  bool IsScrolling() const { return m_scrolling; }
  // Switches between single and multiple selection.
  void SetMultiSelect(bool on);
  void SetToggleOnTap(bool toggle) { m_toggleOnTap = toggle; }
  bool GetToggleOnTap() const { return m_toggleOnTap; }
  // Selects (or deselects) every item; the selection mark goes to 0. The item count.
  int SelectAll(bool select);
  // Owner-drawn lists ask for their item height again.
  void RemeasureItems();
  // Picked for moving by a derived list's drag start; ignored while scrolling.
  void BeginDrag(int item);
  int GetDraggedItem() const { return m_draggedItem; }
  int GetDropTarget() const { return m_dropTarget; }
  // The selected range of the last range selection; -1 when none.
  int GetRangeLow() const { return m_rangeLow; }
  int GetRangeHigh() const { return m_rangeHigh; }
  // The item under a point of the client area, -1 below the last; returns the count.
  int ItemFromPoint(plat::POINT point, int& topIndex, int& item);
  // Reads the check-box style again after a derived list changed it.
  void ReadCheckBoxStyle();

 protected:
  void PreSubclassWindow() override;
  // A dropped item: derived lists move their data.
  virtual void OnItemMoved(int from, int to) {
    (void)from;
    (void)to;
  }
  void OnLButtonDown(plat::UINT flags, CPoint point);
  // After a press at the point (client coordinates): a press held on a
  // selected row is the shell's context-menu gesture, told to the parent.
  void TellHoldOnRow(plat::LPARAM point);
  void OnLButtonUp(plat::UINT flags, CPoint point);
  void OnMouseMove(plat::UINT flags, CPoint point);
  plat::LRESULT OnScrollStep(plat::WPARAM flags, plat::LPARAM point);
  bool OnDropClick(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // A finished stroke across the list: the sheet's previous or next page.
  bool FinishStroke(CPoint point);
  void StopScrolling();
  // The item under the point, scrolling when it lies above or below the list;
  // select: the item becomes the mark (toggled with toggle on tap), else the
  // range from the mark to it is selected. Returns the item; selected tells
  // whether a select left it selected.
  int TrackSelection(plat::POINT point, bool select, bool* selected = nullptr);
  void SelectRange(int item);
  void MultiSelectPress(CPoint point);
  void MarkDropTarget(int item);
  void Drop();
  int LabelLeft();
  void NotifyClick(int item, bool selected, plat::POINT point);

  bool m_buttonDown = false;
  bool m_scrolling = false;
  bool m_dragPending = false;
  bool m_noStylusScrolling = false;
  bool m_multiSelect = false;
  bool m_checkBoxes = false;
  bool m_checkBoxPress = false;
  int m_labelLeft = -1;
  int m_rangeLow = -1;
  int m_rangeHigh = -1;
  int m_itemHeight = -1;
  int m_firstItemTop = -1;
  plat::RECT m_clientRect{};
  plat::POINT m_pressPoint{};
  bool m_toggleOnTap = false;
  int m_draggedItem = -1;
  int m_dropTarget = -1;
  bool m_strokeStarted = false;
  plat::POINT m_strokeStart{};
  bool m_savedCheck = false;
  int m_pressedItem = -1;
};
