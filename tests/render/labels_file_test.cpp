/*
 * Checks how map labels get from a text file into a sorted list, and from there into the list for
 * one area. The fixture writes a tab-separated file, loads it and hands back the labels, whose
 * kind holds a class in the high byte and an importance in the low one. The other tests build
 * their labels by hand and need no file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabelsFile.h"
#include "tests/support/temp_device_root.h"

namespace {

class LabelsFile : public mvtest::TempDeviceRoot {
 protected:
  std::vector<CMapLabel> Load(const std::string& content) {
    MakeHostFile("Labels0.txt", content);
    // The one blank entry would survive in the result if loading merely appended.
    std::vector<CMapLabel> list(1);  // emptied first
    CUnitConverter units;
    LoadMapLabelsFile(L"\\Labels0.txt", units, list);
    return list;
  }
};

TEST_F(LabelsFile, KindComesFromTypeAndSizeAndBadLinesAreSkipped) {
  const auto list = Load(
      "8.5\t47.25\tPass\t300\t250000\n"
      "8.5\t47.25\tfour fields\t300\n"
      "x\t47\tbad number\t1\t1\n"
      "9\t46\t\"Lake, big\"\t600\t99999999999\n"
      "7\t45\tHut\t0\t0\n"
      "7\t45\tSpot\t256\t-5\n");
  // Six lines go in; the one with four fields and the one with "x" as a number drop out without
  // stopping the rest.
  ASSERT_EQ(list.size(), 4u);
  // Sorted by kind, highest first.
  EXPECT_EQ(list[0].text, L"Pass");
  EXPECT_EQ(list[0].kind, 0x3C02u);
  EXPECT_NEAR(list[0].longitude, 8.5 * M_PI / 180, 1e-12);
  EXPECT_NEAR(list[0].latitude, 47.25 * M_PI / 180, 1e-12);
  EXPECT_EQ(list[1].text, L"Spot");
  EXPECT_EQ(list[1].kind, 0x3C00u);  // type 256: class 60, negative size counts as 0
  EXPECT_EQ(list[2].text, L"Lake, big");
  EXPECT_EQ(list[2].kind, 0x32FFu);  // type 600: class 50, huge size: importance 255
  EXPECT_EQ(list[3].kind, 0x2800u);  // type 0: class 40
  EXPECT_EQ(list[3].source, CMapLabel::kSourceTerrain);
}

TEST_F(LabelsFile, MissingFileGivesAnEmptyList) { EXPECT_TRUE(Load("").empty()); }

TEST(MapLabels, AreaCollectsLabelsStrictlyInsideMarkedAsFromTheFile) {
  // The second label sits exactly on the right border at 1.0, which counts as outside.
  std::vector<CMapLabel> list = {{1, 0.5, 0.5, L"in", 0x2800}, {1, 1.0, 0.5, L"edge", 0x2800},
                                 {1, 0.5, 1.5, L"out", 0x2800}};
  CLabelDensityGrid grid;
  grid.Reset(0, 1, 1, 0);
  std::vector<CMapLabel> out;
  CollectLabelsInArea(list, GeoRect{0, 1, 1, 0}, out, grid);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, L"in");
  // The copy carries 0x1000 more than the 0x2800 it had in the list.
  EXPECT_EQ(out[0].kind, 0x3800u);
}

TEST(MapLabels, SortBySourceThenKindDescendingThenText) {
  std::vector<CMapLabel> labels = {{2, 0, 0, L"a", 0xFFFF}, {1, 0, 0, L"b", 0x0800},
                                   {1, 0, 0, L"c", 0x1000}, {1, 0, 0, L"a", 0x0800},
                                   {1, 0, 0, L"z", 0x10000}};  // only the low 16 bits count
  SortMapLabels(labels);
  // Source 1 goes first, so the 0xFFFF label of source 2 ends last. The two labels of 0x0800 tie
  // and go by text, and 0x10000 counts as 0, which puts "z" behind them.
  const wchar_t* order[] = {L"c", L"a", L"b", L"z", L"a"};
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i].text, order[i]) << i;
  EXPECT_EQ(labels.back().source, 2);
}

}  // namespace
