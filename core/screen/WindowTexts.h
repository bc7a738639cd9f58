#pragma once
// Translation of a window's own text and the texts of its direct children.
#include <functional>

#include "platform/os/types.h"

// filter (control id) chooses the children; all of them without one.
void TranslateWindowTexts(plat::HWND window, const std::function<bool(int)>& filter = nullptr);
