#pragma once
// The task lists' dialogs on any screen: the list fills the space above the
// soft keys, less one row of its buttons (in the given order) below it.
#include <initializer_list>
#include <utility>

#include "platform/ui/dialog/dialog_template.h"

class CListCtrl;
class CWnd;

void LayOutListWithButtons(CWnd& dialog, int listId, std::initializer_list<int> buttonIds);
// The row (clamped to the rows) selected, focused and shown.
void SelectListRow(CListCtrl& list, int row);
// A task list dialog's template: a note above (when given), the list 1061
// and one row of buttons (id, text) under it.
plat::DialogTemplate ListWithButtonsTemplate(int id, const wchar_t* caption, int cx, int cy, const wchar_t* note,
                                             std::initializer_list<std::pair<int, const wchar_t*>> buttons);
