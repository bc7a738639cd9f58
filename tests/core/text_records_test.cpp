/*
 * Checks the text helpers for lists: hex dumps, the device id, truncation that keeps both ends,
 * and the clearing of a rectangle.
 */
#include "core/lists/TextRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(HexDump, ShowsHexThenPrintableBytes) {
  std::wstring out = L"stale";
  const uint8_t bytes[] = {0x41, 0x00, 0x7F};
  FormatHexDump(out, bytes, 3);
  // The old content is replaced, and bytes outside 0x20 to 0x7E show as a dash.
  EXPECT_EQ(out, L"41 00 7F (A--)");
  const uint8_t edge[] = {0x20, 0x7E, 0x1F, 0xFF};
  FormatHexDump(out, edge, 4);
  EXPECT_EQ(out, L"20 7E 1F FF ( ~--)");
  FormatHexDump(out, bytes, 0);
  EXPECT_EQ(out, L"");
}

TEST(HexDump, DeviceIdIsStableHex) {
  std::wstring first, second;
  GetDeviceIdText(first);
  GetDeviceIdText(second);
  EXPECT_EQ(first, second);
  if (!first.empty()) {
    // Sixteen bytes take 48 characters of hex and blanks, 2 brackets and 16 characters: 66.
    EXPECT_EQ(first.size(), 16u * 3 + 2 + 16);
  }
}

// At limit 9 the head gets 2 x 9 / 3 = 6 characters and the tail the other 3. Spaces go only when
// the text is too long.
TEST(Truncate, DropsSpacesThenKeepsHeadAndTail) {
  struct {
    const wchar_t* text;
    int limit;
    const wchar_t* result;
  } cases[] = {
      {L"ABCDEFGHIJKL", 9, L"ABCDEFJKL"},
      {L"AB CD EF", 7, L"ABCDEF"},
      {L"AB CD EF", 8, L"AB CD EF"},
      {L"A B C D E F G H", 4, L"ABGH"},
      {L"abc", 0, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncateWithEllipsis(c.text, c.limit), c.result);
}

TEST(GeoRectTest, ClearSetsEveryCornerToZero) {
  GeoRect box{1, 2, 3, 4};
  ClearGeoRect(box);
  for (double edge : {box.west, box.north, box.east, box.south}) EXPECT_EQ(edge, 0.0);
}

}  // namespace
