#pragma once
// A white surface of a given size with a device context over all of it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/surface.h"

namespace mvtest {

template <int W, int H>
class CanvasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = plat::CSurface::Create(W, H);
    surface->Fill(plat::RECT{0, 0, W, H}, plat::RGB(255, 255, 255));
    dc = plat::CreateSurfaceDC(surface.get(), plat::POINT{0, 0}, plat::RECT{0, 0, W, H});
  }
  void TearDown() override { plat::DeleteDC(dc); }
  plat::COLORREF At(int x, int y) const { return surface->GetPixel(x, y); }
  std::unique_ptr<plat::CSurface> surface;
  plat::HDC dc = nullptr;
};

}  // namespace mvtest
