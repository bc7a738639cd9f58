// The sizes the fonts page offers a face: the one list for scalable faces,
// the reported sizes for a face made in fixed sizes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/logfont.h"
#include "settings/fonts/FaceSizes.h"

namespace {

const std::vector<int> kScalable = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 36};

TEST(FaceSizes, FixedSizesAreTheReportedHeightsInPointsOnceEachAscending) {
  struct Case {
    const char* what;
    std::vector<int> emHeights;
    int dpi;
    std::vector<int> sizes;
  } const cases[] = {
      {"96 dpi, rounded", {13, 16, 20}, 96, {10, 12, 15}},
      {"one size in two styles, unsorted", {16, 11, 16}, 96, {8, 12}},
      {"twice the dots", {26, 32}, 192, {10, 12}},
      {"nothing drawable is no size", {0, -3, 1}, 96, {1}},
      {"no screen", {13}, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedFaceSizes(c.emHeights, c.dpi), c.sizes) << c.what;
}

TEST(FaceSizes, OnlyAFaceOfFixedSizesTakesWhatTheSystemReports) {
  const std::vector<SFaceEntry> installed = InstalledFaces();
  ASSERT_FALSE(installed.empty());
  for (const SFaceEntry& face : installed) {
    EXPECT_NE(face.type & plat::TRUETYPE_FONTTYPE, 0u) << "every installed face scales";
    EXPECT_EQ(FaceSizes(face, 96), kScalable);
  }
  // The same family taken as made in fixed sizes: its styles' one height.
  const SFaceEntry fixed{installed.front().name, 0};
  const std::vector<int> sizes = FaceSizes(fixed, 96);
  ASSERT_FALSE(sizes.empty());
  EXPECT_LT(sizes.size(), kScalable.size());
  EXPECT_EQ(FaceSizes(SFaceEntry{L"No such face", 0}, 96), kScalable) << "a face reporting nothing";
}

}  // namespace
