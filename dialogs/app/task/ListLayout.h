#pragma once
// The task lists' dialogs on any screen: the list fills the space above the
// soft keys, less one row of its buttons (in the given order) below it.
#include <initializer_list>

class CWnd;

void LayOutListWithButtons(CWnd& dialog, int listId, std::initializer_list<int> buttonIds);
