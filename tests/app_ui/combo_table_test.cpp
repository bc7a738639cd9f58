/*
 * Checks the functions that fill a combo box from a table of rows and map between ids, texts,
 * values and positions. A table ends with a row of id -1, and an index reported by a fill is a
 * position in the combo, which differs from the table position once rows are filtered or sorted.
 * The fixture supplies a German catalogue and a real combo box; the plain lookups and the
 * replacing of tables need neither. Several tests preset the index to an odd number to show
 * whether a call wrote to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/ComboTable.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/window/styles.h"
#include "tests/support/temp_device_root.h"

namespace {

// Ids equal to positions, as GetComboTableText expects.
const ComboTableRow kDistances[] = {
    {0, 0, L"Short", 1.0}, {1, 1, L"Yes", 2.5}, {2, 0, L"Long", 5.0}, {3, 1, L"Cancel", 5.0}, {-1, 0, nullptr, 0.0}};
// The ids differ from the positions, so a mix-up of the two shows. The last two values lie about
// 1e-5 apart, the tolerance of the value lookup.
const ComboTableRow kIds[] = {{10, 0, L"Ten", 0.5}, {20, 0, L"Twenty", 1.0}, {30, 0, L"thirty", 1.00001}, {-1, 0, nullptr, 0}};

class ComboTableTest : public mvtest::TempDeviceRoot {
 protected:
  // The catalogue has to be in the temporary device folder before Init and SetLanguage look for
  // it. The combo is created last, as a child of a popup that is not shown.
  void SetUp() override {
    TempDeviceRoot::SetUp();
    std::filesystem::path mo = std::filesystem::path(mvtest::BinaryDir()) / "Locale/de_DE/LC_MESSAGES/mVentora.mo";
    std::filesystem::create_directories(Host("Program Files/mVentora/Locale/de_DE/LC_MESSAGES"));
    std::filesystem::copy_file(mo, Host("Program Files/mVentora/Locale/de_DE/LC_MESSAGES/mVentora.mo"));
    g_localization.Init(L"mVentora", nullptr);
    g_localization.SetLanguage("de_DE");
    ASSERT_TRUE(m_parent.CreateEx(0, L"STATIC", L"", plat::WS_POPUP, 0, 0, 200, 200, nullptr, 0));
    ASSERT_TRUE(m_combo.Create(plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST, plat::RECT{0, 0, 100, 80}, &m_parent, 100));
  }
  // Destroying the parent also destroys the combo, its child window. The catalogue is closed
  // before the base class clears up the folder it came from.
  void TearDown() override {
    m_parent.DestroyWindow();
    g_localization.Close();
    TempDeviceRoot::TearDown();
  }
  std::vector<std::wstring> Items() const {
    std::vector<std::wstring> items;
    for (int i = 0; i < m_combo.GetCount(); ++i) items.push_back(m_combo.GetLBText(i));
    return items;
  }

  CWnd m_parent;
  CComboBox m_combo;
};

TEST_F(ComboTableTest, FillShowsTranslatedTextsAndSelectsByEnglishText) {
  int index = 99;
  // The wanted text is compared with the English table text without regard to case: "cancel" finds
  // "Cancel" in row 3, although the combo shows "Abbrechen".
  ASSERT_TRUE(FillComboFromTable(kDistances, m_combo, L"cancel", &index, true));
  // Only rows whose second field is 1 are translated; "Short" and "Long" have 0 and stay as
  // written.
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Short", L"Ja", L"Long", L"Abbrechen"}));
  EXPECT_EQ(index, 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetComboItemId(kDistances, m_combo, i), i);
    // The text handed back is the English one from the table, not the one on show.
    EXPECT_STREQ(GetComboTableText(kDistances, m_combo, i), kDistances[i].text);
  }
  // The result tells that the table was filled, not that a row was selected; a text without a
  // match shows only in the index of -1.
  EXPECT_TRUE(FillComboFromTable(kDistances, m_combo, L"Ja", &index, true)) << "translated texts do not select";
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(FillComboFromTable(kDistances, m_combo, nullptr, &index, false));
  EXPECT_EQ(m_combo.GetCount(), 8) << "without reset the rows are added";
}

TEST_F(ComboTableTest, FilterSkipsRowsAndIndexFollowsTheCombo) {
  int index = -5;
  // Row 20 is left out, so "thirty" is row 2 of the table but item 1 of the combo. Both the
  // reported index and the id read back must follow the combo.
  FillComboFromTable(kIds, m_combo, L"THIRTY", &index, true, [](const ComboTableRow& row) { return row.id != 20; });
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Ten", L"thirty"}));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(GetComboItemId(kIds, m_combo, 1), 30);
}

TEST_F(ComboTableTest, SortedComboReportsTheIndexWhereTheChosenRowEndedUp) {
  // Sorting is a style given at creation, so the fixture's combo is replaced by a sorted one under
  // the same parent.
  m_combo.DestroyWindow();
  ASSERT_TRUE(m_combo.Create(plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST | plat::CBS_SORT, plat::RECT{0, 0, 100, 80},
                             &m_parent, 100));
  // Sorted, these become Alpha, Charlie, Mike. Mike goes in first, at position 0, and moves to 2
  // as the others are added, so an index noted at insertion would be out of date. The value 2.9 is
  // nearest to 3 and leads to Mike again.
  const ComboTableRow rows[] = {{0, 0, L"Mike", 3}, {1, 0, L"Charlie", 1}, {2, 0, L"Alpha", 2}, {-1, 0, nullptr, 0}};
  int index = -1;
  FillComboFromTable(rows, m_combo, L"mike", &index, true);
  ASSERT_GE(index, 0);
  EXPECT_EQ(m_combo.GetLBText(index), L"Mike");
  FillComboNearestValue(rows, m_combo, 2.9, &index, true);
  ASSERT_GE(index, 0);
  EXPECT_EQ(m_combo.GetLBText(index), L"Mike");
  EXPECT_EQ(GetComboItemId(rows, m_combo, index), 0);
}

// Distances decide, and the earlier row wins a tie: 3.75 is 1.25 away from both 2.5 and 5.0 and
// takes row 1, while 5.0 fits rows 2 and 3 equally and takes row 2. A value of 100 still selects
// the row 95 away, but for 2000000 no row is near enough and the index is -1.
TEST_F(ComboTableTest, NearestValueTakesTheFirstOfEquallyNearRows) {
  struct Case {
    double value;
    int index;
  } cases[] = {{0.0, 0}, {2.4, 1}, {3.75, 1}, {4.0, 2}, {5.0, 2}, {100.0, 2}, {2000000.0, -1}};
  for (const Case& c : cases) {
    int index = 99;
    ASSERT_TRUE(FillComboNearestValue(kDistances, m_combo, c.value, &index, true));
    EXPECT_EQ(index, c.index) << c.value;
    EXPECT_EQ(m_combo.GetCount(), 4);
  }
  int index = 99;
  FillComboNearestValue(kDistances, m_combo, 5.0, &index, true, [](const ComboTableRow&) { return false; });
  EXPECT_EQ(index, -1) << "no row added";
}

// The two fills differ on a null table: the fill by text leaves the index alone, the fill by value
// sets it to -1. Despite the reset flag the combo keeps its item. An id of 0 from GetComboItemId
// is therefore no proof that a row was found.
TEST_F(ComboTableTest, NullTableFillsNothing) {
  m_combo.AddString(L"kept");
  int index = 7;
  EXPECT_FALSE(FillComboFromTable(nullptr, m_combo, L"kept", &index, true));
  EXPECT_EQ(index, 7);
  EXPECT_EQ(m_combo.GetCount(), 1);
  EXPECT_FALSE(FillComboNearestValue(nullptr, m_combo, 1.0, &index, true));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(GetComboTableText(nullptr, m_combo, 0), nullptr);
  EXPECT_EQ(GetComboItemId(nullptr, m_combo, 0), 0);
  EXPECT_EQ(FindTableIndexById(nullptr, 0), -1);
  EXPECT_EQ(FindTableIdByText(nullptr, L"kept"), -1);
  EXPECT_EQ(FindTableIdByValue(nullptr, 0.0), -1);
  EXPECT_EQ(FindTableRow(nullptr, 0), nullptr);
  EXPECT_EQ(GetTableValueAt(nullptr, 0), 0.0);
}

TEST(ComboTableLookup, IdsTextsAndValuesMapBothWays) {
  EXPECT_EQ(FindTableIndexById(kIds, 20), 1);
  EXPECT_EQ(FindTableIndexById(kIds, 25), -1);
  EXPECT_EQ(FindTableRow(kIds, 30), &kIds[2]);
  EXPECT_STREQ(FindTableText(kIds, 10), L"Ten");
  EXPECT_EQ(FindTableText(kIds, -1), nullptr) << "the end row is no choice";
  EXPECT_EQ(FindTableIdByText(kIds, L"TWENTY"), 20);
  // The whole text has to match; a beginning is not enough.
  EXPECT_EQ(FindTableIdByText(kIds, L"Twent"), -1);
  EXPECT_EQ(GetTableValueAt(kIds, 2), 1.00001);
  // Position 3 is the end row. It yields 0.0 just like a negative position.
  EXPECT_EQ(GetTableValueAt(kIds, 3), 0.0);
  EXPECT_EQ(GetTableValueAt(kIds, -1), 0.0);

  // A value matches within 1e-5, and the first such row wins, not the nearest. 0.500009 is 0.9e-5
  // from 0.5 and matches, whereas 1/65536 is about 1.53e-5 and does not. 1.0000099 almost equals
  // the last row, yet gives 20 because 1.0 is also within reach and comes first.
  struct Case {
    double value;
    int32_t id;
  } cases[] = {{0.5, 10}, {0.500009, 10}, {0.5 + 1.0 / 65536, -1}, {1.000005, 20}, {1.0000099, 20}, {1.00001, 30},
               {2.0, -1}};
  for (const Case& c : cases) EXPECT_EQ(FindTableIdByValue(kIds, c.value), c.id) << c.value;
}

TEST(ComboTableLookup, ValueExactlyTheToleranceAwayIsNoMatch) {
  // Around 0 the difference is exactly the tolerance, with no rounding to hide
  // a "<=" in place of "<"; 0.25 + 1e-5 lies a little beyond it.
  const ComboTableRow rows[] = {{4, 0, L"a", 0.25}, {5, 0, L"zero", 0.0}, {-1, 0, nullptr, 0}};
  EXPECT_EQ(FindTableIdByValue(rows, 0.25 + 1e-5), -1);
  EXPECT_EQ(FindTableIdByValue(rows, 0.25 + 0.99e-5), 4);
  EXPECT_EQ(FindTableIdByValue(rows, 1e-5), -1);
  EXPECT_EQ(FindTableIdByValue(rows, -1e-5), -1);
  EXPECT_EQ(FindTableIdByValue(rows, 0.99e-5), 5);
  // The same limit from the other side, with the tolerance in the table and zero as the value
  // sought.
  const ComboTableRow atTolerance[] = {{6, 0, L"t", 1e-5}, {-1, 0, nullptr, 0}};
  EXPECT_EQ(FindTableIdByValue(atTolerance, 0.0), -1);
}

TEST(ComboTableReplace, RunTimeTablesAreFreedKeptTablesAreNot) {
  const ComboTableRow* slot = nullptr;
  // The last two arguments are the tables that must not be freed. The slot starts as null, so
  // there is nothing to free here, and neither static table is freed when it is replaced.
  ReplaceTable(slot, kIds, kIds, kDistances);
  EXPECT_EQ(slot, kIds);
  ReplaceTable(slot, kDistances, kIds, kDistances);
  EXPECT_EQ(slot, kDistances);
  // Allocated with new[]; from the next call on the slot owns it, and the test does not delete it
  // itself.
  auto* built = new ComboTableRow[2]{{0, 0, L"x", 1}, {-1, 0, nullptr, 0}};
  ReplaceTable(slot, built, kIds, kDistances);
  EXPECT_EQ(slot, built);
  ReplaceTable(slot, built, kIds, kDistances);
  EXPECT_EQ(slot, built) << "the same table stays";
  auto* second = new ComboTableRow[1]{{-1, 0, nullptr, 0}};
  ReplaceTable(slot, second, kIds, kDistances);  // frees built (the sanitizer checks)
  // Ending on a static table frees the last allocated one, so the test leaves nothing behind.
  ReplaceTable(slot, kIds, kIds, kDistances);    // frees second
  EXPECT_EQ(slot, kIds);
}

}  // namespace
