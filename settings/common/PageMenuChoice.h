#pragma once
// The big-button menu a page offers a choice in. It comes later in the
// build, so start-up registers it here; without it the choice stays.
#include <cstdint>
#include <functional>
#include <string>

#include "core/style/ComboTableRow.h"
#include "platform/os/types.h"

// The chosen row of the table (ended by a negative id), the row of current
// marked; -1 when none was chosen.
using PageMenuChoice =
    std::function<int32_t(plat::HWND parent, const ComboTableRow* table, double current, const std::wstring& title)>;

void SetPageMenuChoice(PageMenuChoice choice);
int32_t ChooseOnPageMenu(plat::HWND parent, const ComboTableRow* table, double current, const std::wstring& title);
