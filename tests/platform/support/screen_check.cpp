/*
 * Finds visible windows that reach outside the screen and compares shots with golden pictures.
 * WindowsOffScreen walks the window tree through Collect, which adds a line to one shared list for
 * each offender. CompareWithGolden loads both files and judges them by DifferentShare.
 */
#include "tests/platform/support/screen_check.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/os/text/text.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

namespace mvtest {
namespace {

void Collect(plat::HWND hwnd, const plat::RECT& screen, std::vector<std::string>& out) {
  // A hidden window ends the walk here, so its children are not reported either.
  if (!plat::IsWindowVisible(hwnd)) return;
  plat::RECT r;
  plat::GetWindowRect(hwnd, &r);
  // Right and bottom lie one past the last pixel, so a window ending exactly at the screen's edge
  // fits.
  if (r.left < screen.left || r.top < screen.top || r.right > screen.right || r.bottom > screen.bottom) {
    out.push_back(plat::WideToUtf8(plat::GetClassName(hwnd)) + " " + std::to_string(plat::GetDlgCtrlID(hwnd)) + " at " +
                  std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
                  std::to_string(r.bottom));
  }
  for (plat::HWND child : plat::GetChildren(hwnd)) Collect(child, screen, out);
}

}  // namespace

std::vector<std::string> WindowsOffScreen(plat::HWND top) {
  std::vector<std::string> out;
  const plat::RECT screen{0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN), plat::GetSystemMetrics(plat::SM_CYSCREEN)};
  Collect(top, screen, out);
  return out;
}

double DifferentShare(plat::CSurface& a, plat::CSurface& b) {
  // The loop reads b at a's coordinates, so the sizes must agree first.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 1.0;
  long different = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const plat::COLORREF p = a.GetPixel(x, y);
      const plat::COLORREF q = b.GetPixel(x, y);
      const int d = std::max({std::abs(plat::GetRValue(p) - plat::GetRValue(q)),
                              std::abs(plat::GetGValue(p) - plat::GetGValue(q)),
                              std::abs(plat::GetBValue(p) - plat::GetBValue(q))});
      // The channel that differs most decides: 100 against 124 passes, 100 against 125 counts.
      if (d > 24) ++different;
    }
  }
  return static_cast<double>(different) / (static_cast<double>(a.Width()) * a.Height());
}

std::string CompareWithGolden(const std::string& shot, const std::string& golden, double tolerance) {
  if (std::getenv("MV_WRITE_REFERENCE_PNG")) {
    // The comparison below still runs, now on two equal files.
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
  }
  auto expected = plat::LoadPng(golden);
  auto actual = plat::LoadPng(shot);
  if (!expected) return "no golden picture " + golden;
  if (!actual) return "no shot " + shot;
  const double share = DifferentShare(*expected, *actual);
  // The share must stay below the tolerance: at 0.005, 383 of 76800 pixels pass and 384 fail.
  if (share < tolerance) return "";
  return std::to_string(share * 100) + "% of the pixels differ from " + golden + "; see " + shot;
}

}  // namespace mvtest
