#pragma once
// The list of the "Select action" dialog: the commands of the map's command
// table or the items of the main menu, optionally after "<system default>"
// and "<no action>" rows; each row's item data is what it stands for.
#include <cstdint>

#include "app/ui/lists/VtxListCtrl.h"

class CActionListCtrl : public CVtxListCtrl {
 public:
  enum Table : int32_t { kCommands = 0, kMenuItems = 1 };
  // Before the window exists.
  void SetMode(int32_t table, bool withDefaultRow) {
    m_table = table;
    m_withDefault = withDefaultRow;
  }
  void Fill();

 protected:
  void PreSubclassWindow() override;

 private:
  int32_t m_table = kCommands;
  bool m_withDefault = false;
};

// The translated name of a text id, "&&" made "&" and control characters dropped.
std::wstring CleanItemName(int32_t textId, const wchar_t* english);
// One "Action" column over the client width less the scroll bar, full-row select.
void InsertActionColumn(CListCtrl& list);
