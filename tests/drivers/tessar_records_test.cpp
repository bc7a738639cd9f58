// Waypoint, route and track records of the receivers: decoded from hand-made
// bytes, encoded field by field, and the raw record kept for the way back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/text/DayNumber.h"
#include "drivers/tessar/records/TessarRecords.h"

namespace {

using namespace tessar;
using Bytes = std::vector<uint8_t>;

// Stores the low byte first and grows the buffer with zeros when it is too short, so a field can
// be put at an offset before the bytes around it exist. Bits above 16 are dropped.
void Put16(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) { Put16(b, at, v & 0xFFFF), Put16(b, at + 2, v >> 16); }
// Reads back what Put32 stored. The index is not checked, so the record's size has to be known
// first. The top byte is widened before the shift, because 0x80 or more shifted by 24 does not fit
// an int.
uint32_t Get32(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24); }
// Copies the bit pattern, not the value, so that the float goes through the same byte order as the
// integers.
void PutFloat(Bytes& b, size_t at, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(b, at, bits);
}

// A type 108 record: class, symbol, position, elevation, name and comment.
Bytes Record108(uint8_t cls, uint16_t symbol, int32_t lat, float elevation, const char* name) {
  // The fixed part takes 48 bytes and the texts follow it, each closed by a zero. The comment's
  // offset therefore depends on the name: with "ALPHA" it starts at 48 + 6 = 54.
  Bytes b(48, 0);
  b[0] = cls;
  Put16(b, 4, symbol);
  Put32(b, 24, uint32_t(lat));
  Put32(b, 28, uint32_t(0x08000000));
  PutFloat(b, 32, elevation);
  b[46] = 'D', b[47] = 'E';
  for (const char* c = name; *c; ++c) b.push_back(uint8_t(*c));
  b.push_back(0);
  for (char c : std::string("HILL TOP")) b.push_back(uint8_t(c));
  b.push_back(0);
  return b;
}

// The first flag keeps blanks and the second keeps hyphens; dots and apostrophes go in each case
// shown, and letters become capitals. With blanks alone kept, "a-b c" becomes "AB C".
TEST(TessarRecords, FilterKeepsWhatTheReceiverTakes) {
  EXPECT_EQ(FilterDeviceText(L"Mt. d'Or 2-b", false, false), L"MTDOR2B");
  EXPECT_EQ(FilterDeviceText(L"Mt. d'Or 2-b", true, true), L"MT DOR 2-B");
  EXPECT_EQ(FilterDeviceText(L"a-b c", true, false), L"AB C");
}

TEST(TessarRecords, Type108StyleFromClassElseSymbol) {
  const struct {
    uint8_t cls;
    uint16_t symbol;
    int style;
  } cases[] = {{0x40, 16393, 6}, {0x42, 18, 10}, {0x82, 18, 17}, {0, 16393, 5}, {0, 18, 1}, {0, 8228, 2}};
  // A class other than 0 decides the style and the symbol is ignored: symbol 18 gives 10 under
  // class 0x42 and 17 under 0x82, but 1 under class 0.
  for (const auto& c : cases) {
    const Bytes b = Record108(c.cls, c.symbol, 0x20000000, 512.0f, "ALPHA");
    const auto wp = DecodeWaypointRecord(108, b.data(), b.size());
    ASSERT_TRUE(wp);
    EXPECT_EQ(wp->style, c.style) << int(c.cls) << "/" << c.symbol;
    EXPECT_EQ(wp->name, L"ALPHA");
    EXPECT_EQ(wp->description, L"HILL TOP");
    EXPECT_EQ(wp->country, L"DE");
    EXPECT_DOUBLE_EQ(wp->latitude, M_PI / 4);  // 2^29 semicircles
    EXPECT_DOUBLE_EQ(wp->elevation, 512.0);
    // The whole record has to be kept, not just the decoded fields, because encoding to the same
    // type sends these bytes back.
    EXPECT_EQ(wp->raw, b);
  }
}

TEST(TessarRecords, EdgesOfDecoding) {
  Bytes noElevation = Record108(0, 18, 0, 0, "A");
  Put32(noElevation, 32, kNoFloatBits);
  EXPECT_EQ(DecodeWaypointRecord(108, noElevation.data(), noElevation.size())->elevation, kNone);
  // Type 110: a latitude beyond a quarter circle drops the record.
  Bytes beyond(70, 0);
  // Angles are in semicircles, 2^31 being 180 degrees. 0x7FFFFFFF is almost 180 degrees and is
  // refused; 0x3FFFFFFF lies just under 2^30, or 90 degrees, and passes.
  Put32(beyond, 24, 0x7FFFFFFF);
  EXPECT_FALSE(DecodeWaypointRecord(110, beyond.data(), beyond.size()));
  Put32(beyond, 24, 0x3FFFFFFF);
  EXPECT_TRUE(DecodeWaypointRecord(110, beyond.data(), beyond.size()));
  // Shorter than its type's minimum: not decodable.
  const std::pair<int, size_t> minimums[] = {{100, 58}, {101, 63}, {102, 64}, {103, 60}, {104, 65}, {105, 11},
                                             {106, 25}, {107, 65}, {108, 49}, {109, 53}, {110, 63}, {150, 115},
                                             {151, 124}, {152, 124}, {154, 126}, {155, 127}};
  // Each type is encoded once and then decoded from a shortened length, so the minimum itself
  // passes and one byte less fails. For type 108 the 49 bytes end right after the "X", so the
  // name's closing zero lies outside the length given and must not be required.
  for (const auto& [type, minimum] : minimums) {
    Bytes full;
    CTessarWaypoint wp;
    wp.name = L"X";
    wp.latitude = wp.longitude = 0;
    ASSERT_TRUE(EncodeWaypointRecord(wp, type, true, full)) << type;
    ASSERT_GE(full.size(), minimum) << type;
    EXPECT_TRUE(DecodeWaypointRecord(type, full.data(), minimum)) << type;
    EXPECT_FALSE(DecodeWaypointRecord(type, full.data(), minimum - 1)) << type;
  }
  // The same 70 bytes were accepted as type 110, so it is the unknown type that is refused here,
  // not the length.
  EXPECT_FALSE(DecodeWaypointRecord(111, beyond.data(), beyond.size()));
  // Track point times: 0xFFFFFFFF and 0 are no time.
  Bytes point(21, 0);
  Put32(point, 8, 0xFFFFFFFF);
  PutFloat(point, 12, 1.0e25f);
  // Starts as true so that the false expected below shows that the decoder sets it from the
  // record.
  bool newTrack = true;
  const auto p = DecodeTrackPointRecord(301, point.data(), point.size(), newTrack);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->time, kNone);
  EXPECT_EQ(p->altitude, kNone);
  EXPECT_FALSE(newTrack);
  // One and a half days. The result is noon of 1 January 1990, so the count starts at midnight of
  // 31 December 1989.
  Put32(point, 8, 86400 + 43200);
  EXPECT_DOUBLE_EQ(DecodeTrackPointRecord(301, point.data(), point.size(), newTrack)->time,
                   MakeDate(1990, 1, 1) + 0.5);
  EXPECT_FALSE(DecodeTrackPointRecord(302, point.data(), point.size(), newTrack)) << "302 needs 25 bytes";
}

TEST(TessarRecords, EncodedFieldsOfTheCommonLayout) {
  CTessarWaypoint wp;
  wp.name = L"Longname";
  wp.description = L"A hill, steep-ish";
  wp.latitude = -M_PI / 4;
  wp.longitude = M_PI / 2;
  wp.style = 5;
  Bytes b;
  ASSERT_TRUE(EncodeWaypointRecord(wp, 100, true, b));
  ASSERT_EQ(b.size(), 58u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "LONGNA");
  // -45 degrees is -2^29 semicircles. Get32 returns an unsigned value, hence the cast before the
  // comparison.
  EXPECT_EQ(int32_t(Get32(b, 6)), -(1 << 29));
  EXPECT_EQ(Get32(b, 10), 1u << 30);
  // The comma is dropped while blanks and the hyphen stay, and the rest of the field is filled
  // with blanks, not zeros.
  EXPECT_EQ(std::string(b.begin() + 18, b.begin() + 36), "A HILL STEEP-ISH  ");
  wp.name = L"AB";
  ASSERT_TRUE(EncodeWaypointRecord(wp, 102, true, b));
  EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "AB    ");
  EXPECT_EQ(b[62] | (b[63] << 8), 16393) << "style 5's symbol";
  // Type 108: no elevation is sent as 1.0e25; the texts follow at 48.
  ASSERT_TRUE(EncodeWaypointRecord(wp, 108, false, b));
  // The filter takes the comma out of the 17-character comment, leaving 16. With the 2 of "AB",
  // the 48 fixed bytes and 6 more, the record has 72 bytes.
  EXPECT_EQ(b.size(), 54u + 2 + 16);
  EXPECT_EQ(b[2], 1) << "names hidden";
  EXPECT_EQ(Get32(b, 32), kNoFloatBits);
  EXPECT_EQ(b[48], 'A');
  EXPECT_FALSE(EncodeWaypointRecord(wp, 111, true, b));
}

// Three bytes are no valid type 108 record, so getting them back shows that nothing is rebuilt or
// checked. The changed name is not sent either: an edit reaches the receiver only if the raw
// record of that type is gone or another type is asked for.
TEST(TessarRecords, ARecordOfTheRequestedTypeGoesBackByteForByte) {
  CTessarWaypoint wp;
  wp.type = 108;
  wp.raw = {1, 2, 3};
  wp.name = L"CHANGED";
  Bytes b;
  ASSERT_TRUE(EncodeWaypointRecord(wp, 108, true, b));
  EXPECT_EQ(b, wp.raw);
  ASSERT_TRUE(EncodeWaypointRecord(wp, 100, true, b));
  EXPECT_EQ(b.size(), 58u) << "another type is built from the fields";
}

TEST(TessarRecords, RouteHeadersAndLinks) {
  // The text is all blanks, so the route's name falls back to its number, the 3 in the first byte.
  Bytes header(21, ' ');
  header[0] = 3;
  const auto route = DecodeRouteHeaderRecord(201, header.data(), header.size());
  ASSERT_TRUE(route);
  EXPECT_EQ(route->name, L"3");
  EXPECT_FALSE(DecodeRouteHeaderRecord(201, header.data(), 20));
  CTessarRoute unnamed;
  Bytes out;
  ASSERT_TRUE(EncodeRouteHeaderRecord(unnamed, 201, 4, out));
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(std::string(out.begin() + 1, out.end()), "ROUTE4              ");
  ASSERT_TRUE(EncodeRouteHeaderRecord(unnamed, 202, 2, out));
  // The length of 7 keeps the closing zero in the expected string, which would otherwise end
  // before it.
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string("ROUTE2\0", 7));
  // Without a link a record is still built, and the given number serves as its name.
  ASSERT_TRUE(EncodeRouteLinkRecord(nullptr, 210, 7, out));
  EXPECT_EQ(out.size(), 22u);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[20], '7');
  const auto link = DecodeRouteLinkRecord(210, out.data(), out.size());
  ASSERT_TRUE(link);
  EXPECT_EQ(link->name, L"7");
}

// Builds the one-track list that SplitTrackByTime accepts. Times are in days, so the seconds are
// divided by 86400.
TrackList OneTrack(const std::vector<int>& seconds) {
  TrackList tracks;
  tracks.push_back(std::make_unique<CTessarTrack>());
  for (int s : seconds) {
    auto p = std::make_unique<CTessarTrackPoint>();
    p->time = MakeDate(2020, 6, 1) + s / 86400.0;
    tracks[0]->points.push_back(std::move(p));
  }
  return tracks;
}

// A gap is measured between neighbouring points and has to exceed the limit: from 20 to 201 is 181
// s and splits, from 20 to 200 is 180 s and does not. The sizes add up to the number of points, so
// a split loses none.
TEST(TessarRecords, OneTrackIsSplitAtGapsLongerThanTheSeconds) {
  const struct {
    std::vector<int> seconds;
    std::vector<size_t> sizes;
  } cases[] = {
      {{0, 10, 20, 201, 211}, {3, 2}},          // 181 s splits
      {{0, 10, 20, 200, 210}, {5}},             // 180 s does not
      {{0, 200, 400, 410}, {1, 1, 2}},          // each gap its own track
  };
  for (const auto& c : cases) {
    TrackList tracks = OneTrack(c.seconds);
    ASSERT_TRUE(SplitTrackByTime(tracks, 180, nullptr, nullptr));
    ASSERT_EQ(tracks.size(), c.sizes.size());
    for (size_t i = 0; i < tracks.size(); ++i) EXPECT_EQ(tracks[i]->points.size(), c.sizes[i]) << i;
  }
  // A list that already holds two tracks is refused, even though the second is empty.
  TrackList two = OneTrack({0});
  two.push_back(std::make_unique<CTessarTrack>());
  EXPECT_FALSE(SplitTrackByTime(two, 180, nullptr, nullptr));
}

}  // namespace
