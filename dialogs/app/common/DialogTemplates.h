#pragma once
// Small builders for the templates of the application's dialogs: labels,
// buttons, check boxes and the dialog itself in dialog units. Each dialog
// registers its portrait, landscape and tall templates by id.
#include <vector>

#include "platform/ui/dialog/dialog_template.h"

namespace dlgt {

using Items = std::vector<plat::DialogItemTemplate>;

plat::DialogItemTemplate Label(int id, int x, int y, int cx, int cy, const wchar_t* text);
plat::DialogItemTemplate Button(int id, int x, int y, int cx, int cy, const wchar_t* text, bool isDefault = false);
plat::DialogItemTemplate CheckBox(int id, int x, int y, int cx, int cy, const wchar_t* text);
plat::DialogItemTemplate TextEdit(int id, int x, int y, int cx, int cy);
// A popup with a caption; fullScreen dialogs are stretched over the screen by their base.
plat::DialogTemplate Dialog(int id, const wchar_t* caption, int cx, int cy, Items items);

}  // namespace dlgt
