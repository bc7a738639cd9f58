#pragma once
// An owner-drawn list of the items of an airspace enumeration, one tall row
// per item (CAirspaceListStyle): the NOTAM list's NOTAMs sorted by the
// pilot's choice, or the airspaces at a point. The list owns an enumeration
// it built and never deletes one it borrowed. Each row's text (never shown)
// is the item's name and status, for the pilot's script.
#include <cstdint>
#include <string>

#include "airspace/dialogs/AirspaceListStyle.h"
#include "app/ui/lists/VtxListCtrl.h"

class CAirspaceContainer;
class CAirspaceEnum;
class CAirspaceItem;
struct CGeoBox;
struct CGeoPoint;

// The airspaces and NOTAMs of the database in the area that contain the
// point, inactive ones too, sorted by their lower limit (a list "by view").
CAirspaceEnum* AirspacesAtPoint(CAirspaceContainer& database, const CGeoBox& area, const CGeoPoint& point);
// The text of a row: the name, then " | " and the status when there is one.
std::wstring AirspaceRowText(CAirspaceEnum& airspaces, int index);

class CAirspaceListCtrl : public CVtxListCtrl {
 public:
  CAirspaceListCtrl();
  ~CAirspaceListCtrl() override;

  void SetNotamLayout() { m_notamLayout = true; }
  void FillNotams(int sortKey, bool showInactive, bool showFiltered, const CAirspaceItem* select);
  // byView: a fresh enumeration of the area and point with inactive items;
  // else the borrowed one, or the view's airspaces at the point.
  void FillAtPoint(const CGeoBox& area, const CGeoPoint& point, bool byView, const CAirspaceItem* select,
                   CAirspaceEnum* borrowed);
  void RecalcRowHeight();
  // The warning pause (seconds, kPauseToday, kPauseAlways, 0 enable) of every selected row.
  void SetPauseForSelected(int64_t value);

  CAirspaceEnum* GetEnum() const { return m_enum; }
  int GetLayoutFlags() const { return m_flags; }
  void SetLayoutFlags(int flags) { m_flags = flags; }
  int GetRowHeight() const { return m_rowHeight; }
  // The texts of every row again (names and states).
  void RefreshRowTexts();

 protected:
  void PreSubclassWindow() override;
  void DrawItem(plat::DRAWITEMSTRUCT* item) override;
  void MeasureItem(plat::MEASUREITEMSTRUCT* item) override;

 private:
  void Adopt(CAirspaceEnum* airspaces, bool owned);
  void Show(const CAirspaceItem* select);
  int MeasureRow() const;

  CAirspaceEnum* m_enum = nullptr;
  bool m_owned = true;
  int m_flags = aslist::kAll;
  CAirspaceListStyle m_style;
  int m_rowHeight = 20;
  const CMapPage* m_page = nullptr;
  bool m_notamLayout = false;
};
