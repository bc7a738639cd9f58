/*
 * Checks single screen items apart from any page: placement within a screen size, choice of the
 * anchor corner, layout after a rotation, hit tests, copying, and the round trip through an
 * archive held in memory. The geometry tests get their items from Placed. Items are created with
 * new and given back with Release, not with delete. The layout test depends on the order of calls:
 * UpdateAnchorOffsets records the distances that Layout then applies to the new screen size.
 */
#include <gtest/gtest.h>

#include "config/items/NavBox.h"
#include "core/settings/XmlProfileArchive.h"

namespace {

// Sets anchor and rectangle directly and leaves the anchor offsets alone, so a test that calls
// Layout has to call UpdateAnchorOffsets first. The caller owes the Release.
CMapSym* Placed(int32_t anchor, plat::RECT rect) {
  CMapSym* item = new CMapSym(L"Item", 16);
  item->anchor = anchor;
  item->rect = rect;
  return item;
}

// The item is 50 x 30 on a 240 x 320 screen, so left is limited to 0..190 and top to 0..290. (200,
// 300) ends at (190, 290) with its size unchanged.
TEST(MapSym, MovingKeepsTheItemOnTheScreen) {
  const struct {
    int32_t x, y;
    plat::RECT expected;
  } cases[] = {{10, 20, {10, 20, 60, 50}},   {-5, -7, {0, 0, 50, 30}},      {200, 300, {190, 290, 240, 320}},
               {239, 10, {190, 10, 240, 40}}, {-100, 400, {0, 290, 50, 320}}};
  for (const auto& c : cases) {
    CMapSym* item = Placed(0, {0, 0, 50, 30});
    item->MoveTo(c.x, c.y, 240, 320);
    EXPECT_EQ(item->rect.left, c.expected.left) << c.x << "," << c.y;
    EXPECT_EQ(item->rect.top, c.expected.top);
    EXPECT_EQ(item->rect.right, c.expected.right);
    EXPECT_EQ(item->rect.bottom, c.expected.bottom);
    item->Release();
  }
}

// A centre exactly on the middle still counts as left or top: x = 95 gives centre 120 of 240 and
// stays left, 96 gives 121 and goes right. Right adds 1 to the anchor and bottom adds 2, so 3 is
// the lower right corner.
TEST(MapSym, TheCornerIsChosenByTheCentre) {
  const struct {
    int32_t x, y, anchor;
  } cases[] = {{95, 10, 0}, {96, 10, 1}, {95, 145, 0}, {95, 146, 2}, {200, 300, 3}};
  for (const auto& c : cases) {
    CMapSym* item = Placed(0, {0, 0, 50, 30});  // centre = x + 25, y + 15; screen 240 x 320
    item->SetAnchorFrom(c.x, c.y, 240, 320);
    EXPECT_EQ(item->anchor, c.anchor) << c.x << "," << c.y;
    item->Release();
  }
}

// With anchor 3 the distances from the right and bottom edges are kept: 240 - 180 = 60 and 320 -
// 280 = 40. On the 320 x 240 screen that gives left 320 - 60 = 260 and top 240 - 40 = 200.
TEST(MapSym, AnchoredItemsKeepTheirDistanceOnRotation) {
  CMapSym* item = Placed(3, {180, 280, 230, 310});
  item->UpdateAnchorOffsets(180, 280, 240, 320);
  item->Layout(nullptr, nullptr, 320, 240);
  EXPECT_EQ(item->rect.left, 260);
  EXPECT_EQ(item->rect.top, 200);
  EXPECT_EQ(item->rect.right, 310);
  item->Release();
}

// The right edge is exclusive in both modes. The rectangle 10..20 is hit exactly for x from 10 to
// 19, and with tolerance for x from 7 to 22.
TEST(MapSym, TolerantHitTestGrowsByThreePixels) {
  CMapSym* item = Placed(0, {10, 10, 20, 20});
  const struct {
    int32_t x;
    bool exact, tolerant;
  } cases[] = {{10, true, true}, {19, true, true}, {20, false, true}, {7, false, true},
               {6, false, false}, {22, false, true}, {23, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(item->HitTest(nullptr, {c.x, 15}, false), c.exact) << c.x;
    EXPECT_EQ(item->HitTest(nullptr, {c.x, 15}, true), c.tolerant) << c.x;
  }
  // A hidden item is not hit at all, even at its middle and with tolerance.
  item->visible = 0;
  EXPECT_FALSE(item->HitTest(nullptr, {15, 15}, true));
  item->Release();
}

TEST(MapSym, ProfileEntryRoundTripKeepsTheNameAndTheLowAlphaByte) {
  CXmlProfileArchive archive;
  ASSERT_TRUE(archive.Create(L"CONFIG"));
  CNavBox* box = new CNavBox(1, L"Dis", 34, L"Distance", 45104, true);
  box->rect = {1, 2, 3, 4};
  box->fontIdx = 2;
  box->numLines = 2;
  box->fillStyle.SetBrushColor(0x00FF00);
  box->WriteXml(&archive, L"Symbols1");
  // Goes on with the entry that WriteXml stored under this name and overwrites its text and two
  // attributes. The rectangle and the line count must still read back from the first write.
  archive.CreateElement(L"Symbols1", L"MapSym034", L"CMapSym", L"Renamed");
  archive.SetAttrInt(L"Alpha", 300);
  archive.SetAttrInt(L"FontIdx", 9);
  archive.EndElement();

  CNavBox* read = new CNavBox(1, L"Dis", 34, L"Distance", 45104, false);
  read->ReadXml(&archive, L"Symbols1");
  // The name comes from the constructor; the text "Renamed" in the entry is ignored.
  EXPECT_EQ(read->name, L"Dis");
  // 300 is 256 + 44, and only the low byte is kept.
  EXPECT_EQ(read->alpha, 44);
  EXPECT_EQ(read->fontIdx, 2);  // limited to 0..2
  EXPECT_EQ(read->numLines, 2);
  EXPECT_EQ(read->rect.right, 3);
  EXPECT_EQ(read->visible, 1);
  EXPECT_EQ(read->fillStyle.GetPenColor(), 0x00FF00u);

  CMapSym* transient = new CMapSym(L"DragSym", 2);
  // An item that is not persistent is skipped in both directions: nothing is stored for it, and
  // reading leaves its visible flag at 0.
  transient->persistent = 0;
  transient->WriteXml(&archive, L"Symbols1");
  transient->visible = 0;
  transient->ReadXml(&archive, L"Symbols1");
  EXPECT_EQ(transient->visible, 0);
  std::wstring text;
  EXPECT_EQ(archive.GetString(text, L"Symbols1", L"MapSym002", L"absent"), L"absent");
  for (CMapSym* item : {static_cast<CMapSym*>(box), static_cast<CMapSym*>(read), transient}) item->Release();
}

TEST(MapSym, CopyTakesTheNavBoxFieldsOnlyFromANavBox) {
  CNavBox* source = new CNavBox(4, L"Arrival", 35, L"Arrival altitude", 45099, true);
  source->SetLine2(L"m");
  source->fontIdx = 1;
  CNavBox* target = new CNavBox(4, L"Arrival", 35, L"x", 0, false);
  target->CopyFrom(*source);
  EXPECT_EQ(target->line2Text, L"m");
  EXPECT_EQ(target->fontIdx, 1);
  EXPECT_EQ(target->visible, 1);
  EXPECT_TRUE(target->IsEqual(source));
  CMapSym* plain = new CMapSym(L"ZoomSym", 16);
  // A plain symbol has no nav box fields to give. The common part is still copied, so the id
  // becomes 16, while fontIdx keeps the 1 from the first copy.
  target->CopyFrom(*plain);
  EXPECT_EQ(target->id, 16);
  EXPECT_EQ(target->fontIdx, 1);
  for (CMapSym* item : {static_cast<CMapSym*>(source), static_cast<CMapSym*>(target), plain}) item->Release();
}

}  // namespace
