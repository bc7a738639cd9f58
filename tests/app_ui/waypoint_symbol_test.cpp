/*
 * Checks how a direction picks a frame from a strip of symbol pictures: the frames share half a
 * turn evenly, and directions beyond it wrap round.
 */
#include "app/ui/controls/WaypointSymbol.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(WaypointSymbol, FramesCoverHalfATurnAndUnknownSymbolsGiveNothing) {
  constexpr double kPi = std::numbers::pi;
  const int marker = 0;
  // 128 wide and 16 per frame makes eight frames, pi/8 apart. So pi/2 gives frame 4, pi is 0
  // again, and -pi/8 wraps to 7.
  SetWaypointSymbolStrip(3, WaypointSymbolStrip{&marker, 8 * 16, 16});  // eight frames
  SetWaypointSymbolStrip(4, WaypointSymbolStrip{&marker, 16, 16});      // one frame
  struct Case {
    int symbol;
    double direction;
    int32_t frame;
    int32_t size;
  };
  for (const Case c : {Case{3, 0.0, 0, 16}, Case{3, kPi / 8, 1, 16}, Case{3, kPi / 2, 4, 16}, Case{3, kPi, 0, 16},
                       Case{3, kPi + kPi / 8, 1, 16}, Case{3, -kPi / 8, 7, 16}, Case{3, 100 * kPi + kPi / 4, 2, 16},
                       Case{4, 1.0, 0, 16}, Case{22, 1.0, 0, 0}, Case{-1, 1.0, 0, 0}}) {
    // Junk start values show that unknown symbols write all three outputs too.
    const void* strip = reinterpret_cast<const void*>(1);
    int32_t frame = -5;
    int32_t size = -5;
    GetWaypointSymbol(strip, frame, size, c.symbol, c.direction);
    EXPECT_EQ(frame, c.frame) << c.symbol << " " << c.direction;
    EXPECT_EQ(size, c.size) << c.symbol;
    EXPECT_EQ(strip, c.size ? static_cast<const void*>(&marker) : nullptr);
  }
  // The strips point at a local variable, so they must be cleared before it goes.
  SetWaypointSymbolStrip(3, WaypointSymbolStrip{});
  SetWaypointSymbolStrip(4, WaypointSymbolStrip{});
}
