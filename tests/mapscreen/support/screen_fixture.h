/*
 * Builds fresh settings for each test with the map screen's item factory installed, and gives
 * tests the page at index 0, typed items and a tolerant colour comparison.
 */
#pragma once
// Pages made with the map screen's items, and reading pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "config/items/ScreenItemFactory.h"
#include "config/settings/Settings.h"
#include "mapscreen/items/MapScreenItems.h"
#include "tests/render/support/canvas_pixels.h"

namespace mvtest {

class ScreenItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the settings are made and cleared after they are gone, so it is in place
    // throughout their life.
    SetScreenItemFactory(MapScreenItemFactory());
    settings = std::make_unique<CSettings>(false);
  }
  void TearDown() override {
    settings.reset();
    SetScreenItemFactory(nullptr);
  }
  CMapPage& Page() { return settings->GetPage(0); }
  template <class T>
  T* Item(int32_t id) {
    return dynamic_cast<T*>(Page().FindSym(id));
  }
  std::unique_ptr<CSettings> settings;
};

// Colours compared within the screen format's precision.
inline bool NearColour(plat::COLORREF a, plat::COLORREF b) {
  // Each 8-bit channel may differ by 8: 0x60 matches 0x68 but not 0x69.
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
  }
  return true;
}

}  // namespace mvtest
