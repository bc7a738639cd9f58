// Square icons side by side in one picture: loaded from the program's picture
// table or drawn into a blank strip, then put down on a canvas or a device
// context with the strip's transparent colour left out.
#include <gtest/gtest.h>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/resources.h"
#include "render/canvas/DibCanvas.h"
#include "render/canvas/IconStrip.h"
#include "tests/render/support/canvas_pixels.h"

using mvtest::PixelAt;

namespace {

constexpr int kStripPictureId = 31771, kStripSide = 16, kStripIcons = 6;
constexpr plat::COLORREF kStripKey = 0xFF00FF, kStripGround = 0xFFFFFF;
// One colour an icon, all exact in every screen format.
constexpr plat::COLORREF kStripInk[kStripIcons] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0x000000};

// 96 x 16: icon i in its own colour, its top-left quarter in the key colour.
plat::MaskedImage StripPicture() {
  plat::MaskedImage image;
  image.width = kStripSide * kStripIcons;
  image.height = kStripSide;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const bool keyed = x % kStripSide < kStripSide / 2 && y < kStripSide / 2;
      image.colors.push_back(keyed ? kStripKey : kStripInk[x / kStripSide]);
      image.opaque.push_back(1);
    }
  return image;
}

class IconStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterImageResource(kStripPictureId, StripPicture());
    ASSERT_TRUE(target.Resize(64, 48, false));
    target.FillRect(plat::RECT{0, 0, 64, 48}, kStripGround);
  }
  void TearDown() override { plat::RemoveImageResource(kStripPictureId); }

  // What the target shows in the square (x, y, side): the ink's colour in the
  // square's bottom-right, the ground's in its (transparent) top-left.
  void ExpectIcon(int x, int y, int side, plat::COLORREF ink, const char* what) const {
    EXPECT_EQ(PixelAt(target, x + side - 1, y + side - 1), ink) << what;
    EXPECT_EQ(PixelAt(target, x + side / 2, y + side / 2), ink) << what;
    EXPECT_EQ(PixelAt(target, x, y), kStripGround) << what << ": the key colour is see-through";
    EXPECT_EQ(PixelAt(target, x + side / 2 - 1, y + side / 2 - 1), kStripGround) << what;
    EXPECT_EQ(PixelAt(target, x + side, y + side), kStripGround) << what << ": nothing beyond the square";
    EXPECT_EQ(PixelAt(target, x - 1, y + side - 1), kStripGround) << what;
  }
  bool Untouched() const {
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        if (PixelAt(target, x, y) != kStripGround) return false;
    return true;
  }

  CDibCanvas target;
};

TEST_F(IconStripTest, ALoadedPictureGivesSquareIconsAsHighAsItIs) {
  CIconStrip strip;
  EXPECT_EQ(strip.GetIconCount(), 0);
  EXPECT_EQ(strip.GetIconSize(), 0);
  EXPECT_EQ(strip.GetTransparentColor(), 0u);
  ASSERT_TRUE(strip.Load(kStripPictureId, kStripKey));
  EXPECT_EQ(strip.GetIconCount(), kStripIcons);
  EXPECT_EQ(strip.GetIconSize(), kStripSide);
  EXPECT_EQ(strip.GetTransparentColor(), kStripKey);
  // A picture the table lacks drops the one loaded before.
  EXPECT_FALSE(strip.Load(kStripPictureId + 1, kStripKey));
  EXPECT_EQ(strip.GetIconCount(), 0);
  EXPECT_EQ(strip.GetIconSize(), 0);
  EXPECT_EQ(strip.DrawIconToCanvas(target, 0, 0, 0), 0);
  EXPECT_EQ(strip.DrawIcon(target.GetDC(), 0, 0, 0), 0);
  EXPECT_TRUE(Untouched());
}

TEST_F(IconStripTest, EachIndexPutsDownItsOwnSquareAndNoneOutsideTheStrip) {
  CIconStrip strip;
  ASSERT_TRUE(strip.Load(kStripPictureId, kStripKey));
  struct Case {
    int index;
    bool drawn;
  } const cases[] = {{0, true}, {2, true}, {kStripIcons - 1, true}, {-1, false}, {kStripIcons, false}, {99, false}};
  for (const Case& c : cases) {
    for (const bool toContext : {false, true}) {
      SCOPED_TRACE(testing::Message() << "index " << c.index << (toContext ? " into a context" : " onto a canvas"));
      target.FillRect(plat::RECT{0, 0, 64, 48}, kStripGround);
      const int done = toContext ? strip.DrawIcon(target.GetDC(), 20, 10, c.index)
                                 : strip.DrawIconToCanvas(target, 20, 10, c.index);
      EXPECT_EQ(done, c.drawn ? 1 : 0);
      if (c.drawn)
        ExpectIcon(20, 10, kStripSide, kStripInk[c.index], "the index's own square");
      else
        EXPECT_TRUE(Untouched());
    }
  }
}

TEST_F(IconStripTest, AnIconDrawnIntoAContextStretchesToTheSideAsked) {
  CIconStrip strip;
  ASSERT_TRUE(strip.Load(kStripPictureId, kStripKey));
  EXPECT_EQ(strip.DrawIcon(target.GetDC(), 8, 4, 3, 2 * kStripSide), 1);
  ExpectIcon(8, 4, 2 * kStripSide, kStripInk[3], "twice the side");
  target.FillRect(plat::RECT{0, 0, 64, 48}, kStripGround);
  EXPECT_EQ(strip.DrawIcon(target.GetDC(), 8, 4, 1, kStripSide / 2), 1);
  ExpectIcon(8, 4, kStripSide / 2, kStripInk[1], "half the side");
}

TEST_F(IconStripTest, ABlankStripIsAllTransparentUntilDrawnOn) {
  CIconStrip strip;
  ASSERT_TRUE(strip.MakeBlank(12, 3, kStripKey));
  EXPECT_EQ(strip.GetIconCount(), 3);
  EXPECT_EQ(strip.GetIconSize(), 12);
  for (int index = 0; index < 3; ++index) EXPECT_EQ(strip.DrawIconToCanvas(target, 4, 4, index), 1);
  EXPECT_TRUE(Untouched());
  // Ink in the second icon only, away from its top-left quarter.
  strip.FillRect(plat::RECT{12 + 6, 6, 24, 12}, kStripInk[4]);
  strip.DrawIconToCanvas(target, 30, 20, 0);
  EXPECT_TRUE(Untouched());
  strip.DrawIconToCanvas(target, 30, 20, 1);
  ExpectIcon(30, 20, 12, kStripInk[4], "what was drawn into the strip");
  EXPECT_FALSE(strip.MakeBlank(0, 3, kStripKey));
  EXPECT_EQ(strip.GetIconCount(), 0);
}

}  // namespace
