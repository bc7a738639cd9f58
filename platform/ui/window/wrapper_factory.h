#pragma once
// The framework class matching a window's class name (CButton for "Button" ...), so that
// a temporary wrapper of a control really is an object of its control class.
#include <memory>

#include "platform/ui/window/cwnd.h"

std::unique_ptr<CWnd> MakeWrapperFor(plat::HWND hwnd);
