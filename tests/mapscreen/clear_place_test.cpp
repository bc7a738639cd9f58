// Where the final glide's texts go when a mark of the map lies under them.
#include <gtest/gtest.h>

#include "mapscreen/symbols/ClearPlace.h"

namespace {

constexpr plat::RECT kScreen{0, 0, 240, 320};
constexpr plat::RECT kBlock{27, 153, 63, 181};  // two lines right of a marker at the left edge

TEST(ClearPlace, TextsMoveToTheNearestPlaceThatHidesNoMarkAndCoversNoItem) {
  constexpr plat::RECT kRightBlock{177, 153, 213, 181};  // right-aligned, left of a marker at the right
  constexpr plat::RECT kBand{0, 150, 240, 185};          // no room above or below
  const struct {
    const char* what;
    plat::RECT block;
    std::vector<plat::RECT> marks, others;
    plat::RECT bounds;
    int away;
    plat::POINT shift;
  } cases[] = {
      {"no mark under them: they stay", kBlock, {{70, 160, 81, 171}}, {}, kScreen, 1, {0, 0}},
      {"a mark touching their edge only", kBlock, {{63, 160, 74, 171}}, {}, kScreen, 1, {0, 0}},
      {"a mark near their top: below it", kBlock, {{32, 150, 43, 161}}, {}, kScreen, 1, {0, 8}},
      {"a mark near their bottom: above it", kBlock, {{32, 175, 43, 186}}, {}, kScreen, 1, {0, -6}},
      {"below would cover an item: beside the mark", kBlock, {{32, 150, 43, 161}}, {{0, 185, 80, 200}}, kScreen, 1,
       {16, 0}},
      {"below an item, beside another: above", kBlock, {{32, 150, 43, 161}}, {{0, 185, 80, 200}, {60, 150, 90, 182}},
       kScreen, 1, {0, -31}},
      {"below another mark, above a third: beside", kBlock, {{32, 150, 43, 161}, {32, 182, 43, 190}, {40, 140, 51, 151}},
       {}, kScreen, 1, {16, 0}},
      {"on the right half they move left", kRightBlock, {{180, 150, 191, 161}}, {}, kBand, -1, {-33, 0}},
      {"nowhere clear: they stay", kBlock, {{32, 150, 43, 161}}, {}, {27, 150, 63, 185}, 1, {0, 0}},
  };
  for (const auto& c : cases) {
    SClearPlaceInput input{c.block, c.marks, c.others, c.bounds, c.away};
    const plat::POINT shift = ClearPlaceShift(input);
    EXPECT_EQ(shift.x, c.shift.x) << c.what;
    EXPECT_EQ(shift.y, c.shift.y) << c.what;
  }
}

}  // namespace
