#pragma once
// The list of the commands page: every key and tool button with its action,
// the user's own keys after them; saving writes the settings' "Assignments"
// and "KbdMap".
#include <string>
#include <vector>

#include "app/ui/commands/KeyTable.h"
#include "app/ui/lists/VtxListCtrl.h"

class CKeyAssignListCtrl : public CVtxListCtrl {
 public:
  // Columns and one row per key of the current key table that has a name.
  void Fill();
  int32_t GetAction(int item) const;
  void SetAction(int item, int32_t command);
  // The row's key; only user keys answer unless any is set.
  int32_t GetKeyCode(int item, bool any) const;
  // A user key's row also takes the key's name.
  void SetKeyCode(int item, int32_t code);
  // A new user key row at the end (key code 1, action 0); its item.
  int AppendUserKey();
  // Whether the row is the user's own key.
  bool IsUserKey(int item) const;
  void SaveAssignments() const;
  // The text of the "Action" column for a row.
  static std::wstring ActionText(const KeyRow& row);

 protected:
  void PreSubclassWindow() override;

 private:
  const KeyRow* RowOf(int item) const;
  KeyRow* RowOf(int item);
  std::vector<KeyRow> m_rows;  // the list's copies, by item data
};
