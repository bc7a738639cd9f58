#pragma once
// Checks for pictures of screens: windows that leave the screen, pixel differences.
#include <string>
#include <vector>

#include "platform/os/types.h"

namespace plat {
class CSurface;
}

namespace mvtest {

// One line per visible window under top (top included) that reaches outside the
// screen: its class, id and rectangle. Empty when everything is on the screen.
std::vector<std::string> WindowsOffScreen(plat::HWND top);

// Share of pixels whose colour differs by more than a little in any channel;
// 1 when the sizes differ.
double DifferentShare(plat::CSurface& a, plat::CSurface& b);

// Compares the shot with the golden picture (written instead when
// MV_WRITE_REFERENCE_PNG is set); "" when they match, else what is wrong.
std::string CompareWithGolden(const std::string& shot, const std::string& golden, double tolerance = 0.005);

}  // namespace mvtest
