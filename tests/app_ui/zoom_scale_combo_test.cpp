/*
 * Fills a real combo box with the rows of the built-in map zoom table and reads distances back
 * through the item data. An item that does not exist, or whose data names no row, must give the
 * distance of row zero.
 */
#include "app/ui/controls/ZoomScaleCombo.h"

#include <gtest/gtest.h>

#include "core/geo/UnitConverter.h"
#include "platform/ui/controls/control_classes.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

namespace {

class ZoomScaleCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    m_units.SetMetricUnits();
    m_saved = g_activeUnits;
    g_activeUnits = &m_units;
    // Texts left from earlier use are dropped before the test, and its own afterwards. The former
    // converter is put back because m_units ends with the fixture.
    FreeAllZoomScaleTexts();
  }
  void TearDown() override {
    FreeAllZoomScaleTexts();
    g_activeUnits = m_saved;
  }
  CUnitConverter m_units;
  CUnitConverter* m_saved = nullptr;
};

TEST_F(ZoomScaleCombo, ComboValueOfAnItemWhoseDataNamesNoRowIsRowZero) {
  plat::RegisterControlClasses();
  plat::HWND combo = plat::CreateWindowEx(0, L"COMBOBOX", L"", plat::WS_POPUP | plat::CBS_DROPDOWNLIST, 0, 0, 100, 80,
                                          nullptr, 0);
  ASSERT_NE(combo, nullptr);
  ZoomScaleRow* table = GetBuiltinZoomTable(kMapZoomTable);
  int32_t index = -1;
  FillZoomScaleCombo(combo, 2000, index, false, table);
  EXPECT_EQ(GetZoomScaleComboValue(combo, 6, table), ZoomScaleRowDistance(table[6]));
  EXPECT_EQ(GetZoomScaleComboValue(combo, 99, table), ZoomScaleRowDistance(table[0])) << "no such item";
  // One value just too large for the table, one far beyond it and one negative: none may be used
  // as an index.
  for (plat::LPARAM data : {plat::LPARAM(15), plat::LPARAM(100000), plat::LPARAM(-7)}) {
    plat::SendMessage(combo, plat::CB_SETITEMDATA, 3, data);
    EXPECT_EQ(GetZoomScaleComboValue(combo, 3, table), ZoomScaleRowDistance(table[0])) << data;
  }
  plat::DestroyWindow(combo);
}

}  // namespace
