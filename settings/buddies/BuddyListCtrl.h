#pragma once
// The user's own aliases (buddies) in a list: code, competition id,
// registration and name, sorted by a column (a header tap sorts by it, a
// second tap reverses), the sort column's header marked with its arrow.
#include <cstdint>
#include <vector>

#include <string>

#include "app/ui/lists/VtxListCtrl.h"

class CRadarAlias;

// A listed buddy, copied out of the database.
struct SBuddyRow {
  wchar_t idType = L'?';
  std::wstring id;
  std::wstring idText;  // with its type's prefix
  std::wstring compId;
  std::wstring reg;
  std::wstring name;
};

class CBuddyListCtrl : public CVtxListCtrl {
 public:
  explicit CBuddyListCtrl(CRadarAlias& aliases) : m_aliases(aliases) {}

  // Columns, then the rows sorted by code.
  void Setup();
  // The rows again from the database, in the current order.
  void Refill();
  // A tap on the header of column (0-based).
  void SortBy(int column);
  // The buddy of a row; null for none.
  const SBuddyRow* BuddyAt(int item) const;
  // Signed 1-based sort column: positive ascending.
  int32_t SortState() const { return m_sort; }

 private:
  void ShowArrow(int column, int32_t format);

  CRadarAlias& m_aliases;
  std::vector<SBuddyRow> m_buddies;  // copies, by item data
  int32_t m_sort = 1;
};
