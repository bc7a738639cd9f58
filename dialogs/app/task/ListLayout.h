#pragma once
// The task lists' dialogs on any screen: the list fills the space above the
// soft keys, less one row of its buttons (in the given order) below it.
#include <initializer_list>

class CListCtrl;
class CWnd;

void LayOutListWithButtons(CWnd& dialog, int listId, std::initializer_list<int> buttonIds);
// The row (clamped to the rows) selected, focused and shown.
void SelectListRow(CListCtrl& list, int row);
