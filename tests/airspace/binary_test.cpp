/*
 * Writes airspace items with WriteBinaryAirspaceFile, loads the file into a separate
 * CAirspaceContainer and compares both sides. The damage cases read a written file into a string,
 * patch bytes at the qvb offsets and load the result under a new name. Loading delivers the
 * attributes and the box at once, while the outline points wait for EnsureGeometry, so
 * geometryReady has to be checked before that call. Items taken from a container are borrowed,
 * which is why a container is released after its last comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "airspace/binary/AirspaceStream.h"
#include "airspace/binary/BinaryAirspaceFormat.h"
#include "airspace/binary/BinaryAirspaceWriter.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/FileAirspaceItem.h"
#include "core/geo/Geodesy.h"
#include "core/text/DayNumber.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;

class BinaryAirspace : public mvtest::AirspaceRoot {
 protected:
  // Every item of the database, in order.
  std::vector<CAirspaceItem*> Items() const {
    std::vector<CAirspaceItem*> items;
    for (int i = 0; i < db->GetCount(); ++i) items.push_back(At(i));
    return items;
  }

  // A second database reading a file.
  CAirspaceContainer* Read(const std::wstring& path, int& error, bool airspace = true, bool notams = true) {
    auto* other = new CAirspaceContainer();
    // The result is dropped, so a test judges the load by error and the item count. The caller
    // owns the container and releases it.
    other->LoadFile(path, error, true, airspace, notams);
    return other;
  }

  static CAirspaceItem* Item(CAirspaceContainer* c, int i) {
    CItfBase* item = c->GetAt(i, ITF_LOCK_NONE, 0);
    // Gives back the reference from GetAt at once. The pointer stays usable because the container
    // still holds the item, and must not be used after the container is released.
    item->Release();
    return static_cast<CAirspaceItem*>(item);
  }

  // A NOTAM with every field the file carries.
  static CAirspaceItem* MakeNotam() {
    auto* notam = new CAirspaceItem();
    // A closed ring: the fourth point repeats the first. Its sides span 0.0002 rad, a little over
    // a kilometre in latitude.
    const CGeoPoint ring[] = {{0.15, 0.85}, {0.1502, 0.85}, {0.1502, 0.8502}, {0.15, 0.85}};
    notam->SetPoints(ring, 4);
    notam->type = kTypeNotam;
    notam->name = L"Ballon";
    notam->frequency = 122500;
    notam->stationName = L"Langen Info";
    notam->EditNotam().text = L"BALLOON ASCENT, Grüße";
    notam->EditNotam().id = L"EDGGB123424";
    // Four characters are copied without a terminator, so readers have to take exactly four, as
    // the round trip does with std::string(code, 4).
    std::memcpy(notam->EditNotam().location, "EDDF", 4);
    std::memcpy(notam->EditNotam().code, "WLLW", 4);
    notam->EditNotam().qualifierA = 2;
    notam->EditNotam().qualifierB = 5;
    notam->EditNotam().qualifierC = 1;
    notam->EditNotam().firWide = 1;
    notam->EditNotam().attribute = 0x123456;
    notam->EditNotam().attributeText = L"attr";
    // The three times fall on whole minutes. The file counts minutes, so seconds would not survive
    // the comparison after reading.
    notam->EditNotam().start = MakeDate(2025, 3, 1) + MakeTime(6, 30, 0, 0);
    notam->EditNotam().end = MakeDate(2025, 3, 31) + MakeTime(18, 0, 0, 0);
    notam->EditNotam().issued = MakeDate(2025, 2, 27) + MakeTime(12, 1, 0, 0);
    notam->EditNotam().days = 2 | 4;
    notam->lowerRef = kRefAgl;
    notam->lower = 0;
    notam->upperRef = kRefNotam;
    return notam;
  }
};

// Pins the byte codes on disk. A type byte with bit 7 set, such as 0x95 or 137 (0x89), yields a
// type alone, while a lower one such as 0x41 yields both a type and a class. An unassigned code
// such as 14 decodes to type 0.
TEST(BinaryFormat, CodeTables) {
  EXPECT_EQ(DecodeAirspaceType(0x95), 22);
  EXPECT_EQ(DecodeAirspaceClass(0x95), 0) << "bit 7 types carry no class";
  EXPECT_EQ(DecodeAirspaceType(0x41), kTypeControlZone);
  EXPECT_EQ(DecodeAirspaceClass(0x41), kClassD);
  EXPECT_EQ(DecodeAirspaceType(14), 0);
  EXPECT_EQ(DecodeAirspaceType(137), kTypeRmz);
  for (int type = 0; type < kTypeCount; ++type) {
    // These three type numbers are exempt from the round trip; every other type must come back
    // from its own byte unchanged.
    if (type == 1 || type == 15 || type == 26) continue;
    EXPECT_EQ(DecodeAirspaceType(EncodeAirspaceTypeByte(type, 0)), type) << type;
  }
  for (int ref = 0; ref <= 5; ++ref) {
    // The first reference goes into the low four bits and the second into the high four. Since 5
    // is odd, ref and 5 - ref always differ, for example 1 and 4, so swapped halves would be
    // noticed.
    const uint8_t b = EncodeLimitRefsByte(ref, 5 - ref);
    EXPECT_EQ(DecodeLimitRef(b & 15), ref);
    EXPECT_EQ(DecodeLimitRef(b >> 4), 5 - ref);
  }
  EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  EXPECT_EQ(SwapBytes64(0x0102030405060708ull), 0x0807060504030201ull);
}

// Minutes are counted from the year 2000 in a calendar where every month has 31 days: 1440 a day,
// 44640 a month, 535680 a year. That makes 1 January 2100 exactly 100 * 535680 = 53568000, and any
// date before 2000 becomes 0. The simple arithmetic leaves room for dates that do not exist, which
// decoding has to catch.
TEST(BinaryFormat, NotamCalendarMinutes) {
  const double t = MakeDate(2024, 2, 29) + MakeTime(23, 59, 0, 0);
  EXPECT_NEAR(DecodeNotamMinutes(EncodeNotamMinutes(t)), t, 1e-9);
  EXPECT_EQ(EncodeNotamMinutes(MakeDate(1999, 12, 31)), 0u);
  EXPECT_EQ(EncodeNotamMinutes(MakeDate(2100, 1, 1)), 53568000u);
  // 31 April does not exist: day 0 plus the time of day.
  const uint32_t april31 = 30 * 1440 + 3 * 44640 + 24 * 535680 + 60;
  EXPECT_NEAR(DecodeNotamMinutes(april31), MakeTime(1, 0, 0, 0), 1e-9);
  // Letters count from 1 regardless of case; any other character gives 0.
  EXPECT_EQ(NotamLetterValue('a'), 1);
  EXPECT_EQ(NotamLetterValue('Z'), 26);
  EXPECT_EQ(NotamLetterValue('1'), 0);
}

// Sends a whole national file through the format in both byte orders, with one full NOTAM added so
// that the optional fields are covered too.
TEST_F(BinaryAirspace, NationalFileRoundTrip) {
  int error;
  ASSERT_TRUE(db->LoadFile(CopyReal("AirspaceAus-DAA.txt"), error, true, true, false));
  std::vector<CAirspaceItem*> items = Items();
  CAirspaceItem* notam = MakeNotam();
  // Appended last, so it is found again at GetCount() - 1. It never joins the database, so the
  // test keeps its own reference until the end.
  items.push_back(notam);
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    CBinaryWriteOptions options;
    options.bigEndian = bigEndian;
    ASSERT_EQ(WriteBinaryAirspaceFile(L"\\aus.qvb", items.data(), static_cast<int>(items.size()), options), 0);
    CAirspaceContainer* back = Read(L"\\aus.qvb", error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(back->GetCount(), static_cast<int>(items.size()));
    for (int i = 0; i < back->GetCount(); ++i) {
      CAirspaceItem* a = items[static_cast<size_t>(i)];
      CAirspaceItem* b = Item(back, i);
      SCOPED_TRACE(testing::PrintToString(a->name.Get()));
      EXPECT_EQ(b->name, a->name);
      EXPECT_EQ(b->type, a->type);
      EXPECT_EQ(b->airspaceClass, a->airspaceClass);
      EXPECT_EQ(b->lowerRef, a->lowerRef);
      EXPECT_EQ(b->upperRef, a->upperRef);
      // The tolerance of 0.5 allows for limits stored in coarser steps than in memory. An
      // undefined lower limit is not compared.
      if (IsDefined(a->lower)) EXPECT_NEAR(b->lower, a->lower, 0.5);
      EXPECT_EQ(b->frequency, a->frequency);
      EXPECT_EQ(b->pointCount, a->pointCount);
      EXPECT_EQ(b->geometryReady.load(), 0) << "points load on demand";
      ASSERT_TRUE(b->EnsureGeometry());
      for (int p = 0; p < a->pointCount; ++p) {
        // Stored coordinates are rounded. 1e-6 rad is about 6 metres on the ground.
        ASSERT_NEAR(b->Point(p).x, a->Point(p).x, 1e-6) << p;
        ASSERT_NEAR(b->Point(p).y, a->Point(p).y, 1e-6) << p;
      }
      EXPECT_NEAR(b->equivalentRadius, a->equivalentRadius, a->equivalentRadius * 1e-3 + 1);
      const double cx = (a->box.west + a->box.east) / 2, cy = (a->box.north + a->box.south) / 2;
      double edge;
      CGeoPoint nearest{};
      a->GetHorizontalRelation(cx, cy, 0, 0, edge, nearest);
      // Rounded points shift the outline slightly, so a centre lying almost on an edge may change
      // sides without being wrong. Inside and outside are compared when the edge is more than 5
      // metres away in either direction.
      if (std::fabs(edge) > 5) EXPECT_EQ(b->Contains(cx, cy), a->Contains(cx, cy)) << "clear of the boundary";
    }
    CAirspaceItem* n = Item(back, back->GetCount() - 1);
    EXPECT_EQ(n->stationName, L"Langen Info");
    EXPECT_EQ(n->frequency, 122500);
    EXPECT_EQ(n->Notam().text, notam->Notam().text);
    EXPECT_EQ(n->Notam().id, notam->Notam().id);
    EXPECT_EQ(n->Notam().attributeText, L"attr");
    EXPECT_EQ(n->Notam().attribute, 0x123456);
    EXPECT_EQ(n->GetNotamLocation(), L"EDDF");
    EXPECT_EQ(std::string(n->Notam().code, 4), "WLLW");
    EXPECT_EQ(n->Notam().qualifierA, 2);
    EXPECT_EQ(n->Notam().qualifierB, 5);
    EXPECT_EQ(n->Notam().qualifierC, 1);
    EXPECT_EQ(n->Notam().firWide, 1);
    EXPECT_NEAR(n->Notam().start, notam->Notam().start, 1e-6);
    EXPECT_NEAR(n->Notam().end, notam->Notam().end, 1e-6);
    EXPECT_NEAR(n->Notam().issued, notam->Notam().issued, 1e-6);
    EXPECT_EQ(n->Notam().days, 6);
    back->Release();
  }
  // The NOTAM is left out when NOTAMs are not loaded.
  CAirspaceContainer* noNotams = Read(L"\\aus.qvb", error, true, false);
  // Exactly one item fewer: the airspaces in the same file are unaffected by the NOTAM switch.
  EXPECT_EQ(noNotams->GetCount(), static_cast<int>(items.size()) - 1);
  noNotams->Release();
  notam->Release();
}

// The header states the record and element sizes, and the reader has to follow them instead of
// assuming its own. A 34-byte record ends before the validity fields, so these take defaults
// rather than bytes that belong to whatever follows the record.
TEST_F(BinaryAirspace, ShortRecordsAndPaddedElements) {
  CAirspaceItem* notam = MakeNotam();
  CBinaryWriteOptions options;
  options.recordSize = 34;
  options.elementSize = 7;
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\short.qvb", &notam, 1, options), 0);
  int error;
  CAirspaceContainer* back = Read(L"\\short.qvb", error);
  ASSERT_EQ(back->GetCount(), 1);
  CAirspaceItem* b = Item(back, 0);
  EXPECT_EQ(b->Notam().end, kNoValue);
  EXPECT_EQ(b->Notam().start, kNoValue);
  EXPECT_EQ(b->Notam().days, 2048);
  // With 7-byte elements the sub-records are padded to multiples of 7. A reader that ignored the
  // padding would start the name at the wrong byte.
  EXPECT_EQ(b->name, L"Ballon") << "name read from the next 7-byte boundary";
  EXPECT_EQ(b->Notam().text, notam->Notam().text) << "texts follow directly";
  ASSERT_TRUE(b->EnsureGeometry());
  // The third ring point comes back with its latitude, so the padding does not disturb the outline
  // either.
  EXPECT_NEAR(b->Point(2).y, 0.8502, 1e-6);
  back->Release();
  notam->Release();
}

// Builds variants of one valid file and checks result, error and item count together. A file can
// fail and still leave items behind, so the return value alone does not tell what was loaded.
TEST_F(BinaryAirspace, RefusedFilesAndTruncatedTables) {
  CAirspaceItem* items[3];
  for (int i = 0; i < 3; ++i) {
    items[i] = MakeNotam();
    items[i]->type = kTypeRestricted;
    items[i]->name = L"R" + std::to_wstring(i);
  }
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\three.qvb", items, 3, {}), 0);
  for (CAirspaceItem* item : items) item->Release();
  std::string file = ReadHostFile("three.qvb");

  // The geometry first and the table last, then the last record cut in half.
  const uint32_t rs = qvb::Get32(reinterpret_cast<const uint8_t*>(&file[qvb::kRecordSize]));
  const std::string header = file.substr(0, qvb::kHeaderSize);
  const std::string table = file.substr(qvb::kHeaderSize, 3 * rs);
  const std::string geometry = file.substr(qvb::kHeaderSize + 3 * rs);
  // With the table at the end, cutting the file hits a record and leaves the geometry whole. Both
  // offsets in the header must be patched to match, since the reader finds the sections through
  // them.
  std::string moved = header + geometry + table;
  qvb::Put32(reinterpret_cast<uint8_t*>(&moved[qvb::kGeometryOffset]), qvb::kHeaderSize);
  qvb::Put32(reinterpret_cast<uint8_t*>(&moved[qvb::kTableOffset]), qvb::kHeaderSize + geometry.size());
  MakeHostFile("moved.qvb", moved);
  // Half a record is removed, so two of the three stay complete. The load reports -2 but keeps
  // these two.
  MakeHostFile("cut.qvb", moved.substr(0, moved.size() - rs / 2));
  std::string badMagic = file;
  badMagic[1] = 'X';
  MakeHostFile("magic.qvb", badMagic);
  std::string tinyRecords = file;
  // A record of one byte cannot hold the fixed fields, so the file is refused before an item is
  // made.
  qvb::Put32(reinterpret_cast<uint8_t*>(&tinyRecords[qvb::kRecordSize]), 1);
  MakeHostFile("tiny.qvb", tinyRecords);
  std::string scrambled = file;
  scrambled[qvb::kProtection] = 1;
  MakeHostFile("scrambled.qvb", scrambled);
  MakeHostFile("short.lxa", file.substr(0, 100));

  const struct {
    const wchar_t* path;
    bool ok;
    int error, count;
  } cases[] = {
      {L"\\moved.qvb", true, 0, 3},       {L"\\cut.qvb", false, -2, 2},  {L"\\magic.qvb", false, -2, 0},
      {L"\\tiny.qvb", false, -2, 0},      {L"\\scrambled.qvb", false, -4, 0},
      {L"\\short.lxa", false, -2, 0},     {L"\\none.qvb", false, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + wcslen(c.path)));
    auto* other = new CAirspaceContainer();
    // 99 is none of the expected codes, so a load that leaves error untouched fails the check.
    int error = 99;
    EXPECT_EQ(other->LoadFile(c.path, error, true, true, true), c.ok);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(other->GetCount(), c.count);
    other->Release();
  }
}

// A file item that gets no memory for its points.
class CStarvedFileItem : public CFileAirspaceItem {
 protected:
  // Stands in for exhausted memory, which lets the failure path of EnsureGeometry run without
  // straining the machine.
  CPackedPoint* AllocatePoints(int, CPointStore*) override { return nullptr; }
};

// Builds a second item over the same outline data as a loaded one, but with an allocator that
// fails. The failure must leave the item in its unloaded state: not ready, no points, and queries
// that answer 0 although pointCount is set.
TEST_F(BinaryAirspace, AnItemWithoutMemoryForItsPointsIsNotReady) {
  CAirspaceItem* item = MakeNotam();
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\one.qvb", &item, 1, {}), 0);
  item->Release();
  int error;
  CAirspaceContainer* back = Read(L"\\one.qvb", error);
  ASSERT_EQ(back->GetCount(), 1);
  auto* read = static_cast<CFileAirspaceItem*>(Item(back, 0));
  auto* starved = new CStarvedFileItem();
  // Both items hold the stream and are released separately, so the second one needs its own
  // reference. Without it, releasing the starved item would take the stream from the loaded one.
  read->stream->AddRef();
  starved->stream = read->stream;
  starved->geometryOffset = read->geometryOffset;
  starved->fileWest = read->fileWest;
  starved->fileSouth = read->fileSouth;
  starved->box = read->box;
  starved->pointCount = read->pointCount;
  EXPECT_FALSE(starved->EnsureGeometry());
  EXPECT_EQ(starved->geometryReady.load(), 0);
  EXPECT_EQ(starved->points, nullptr);
  double distance = 0;
  CGeoPoint nearest{};
  EXPECT_EQ(starved->GetHorizontalRelation(0.15, 0.85, 0, 0, distance, nearest), 0) << "no outline, no relation";
  starved->Release();
  // Loading the first item's points after the starved one is gone shows that the shared stream is
  // still alive and usable.
  ASSERT_TRUE(read->EnsureGeometry());
  back->Release();
}

// Other threads read the box without the item's outline lock: it is final
// when the file is read, also where the file's own box is too small.
TEST_F(BinaryAirspace, TheBoxIsSettledWhenTheFileIsRead) {
  auto* item = new CAirspaceItem();
  const double r = geo::kDegToRad;
  // The ring runs from 179 degrees east to 179 degrees west. Taken as plain numbers that is almost
  // a full turn, so the reader has to continue past 180: -179 becomes 181.
  const CGeoPoint ring[] = {{179 * r, 10 * r}, {-179 * r, 10 * r}, {-179 * r, 11 * r}, {179 * r, 11 * r}};
  item->SetPoints(ring, 4);
  item->type = kTypeRestricted;
  item->name = L"Date line";
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\line.qvb", &item, 1, {}), 0);
  item->Release();
  std::string file = ReadHostFile("line.qvb");
  const size_t record = qvb::Get32(reinterpret_cast<const uint8_t*>(&file[qvb::kTableOffset]));
  // A writer that kept the box within one turn: east no further than west.
  std::memcpy(&file[record + qvb::kRecEast], &file[record + qvb::kRecWest], 4);
  MakeHostFile("narrow.qvb", file);
  int error;
  CAirspaceContainer* back = Read(L"\\narrow.qvb", error);
  ASSERT_EQ(back->GetCount(), 1);
  CAirspaceItem* read = Item(back, 0);
  EXPECT_EQ(read->geometryReady.load(), 0);
  // A copy taken before the points are loaded, for the byte-by-byte comparison after
  // EnsureGeometry.
  const CGeoBox before = read->box;
  EXPECT_NEAR(before.west, 179 * r, 1e-6);
  EXPECT_NEAR(before.east, 181 * r, 1e-6) << "the outline's box, not the file's";
  ASSERT_TRUE(read->EnsureGeometry());
  EXPECT_EQ(std::memcmp(&before, &read->box, sizeof before), 0) << "not rewritten while shared";
  EXPECT_NEAR(read->Point(1).x, 181 * r, 1e-6);
  // -179.5 has to be matched with 180.5, the same meridian in the outline's own range, to count as
  // inside.
  EXPECT_TRUE(read->Contains(-179.5 * r, 10.5 * r));
  back->Release();
}

// A record whose outline is missing is skipped quietly: the load reports no error and adds
// nothing.
TEST_F(BinaryAirspace, RecordWithoutPointsIsDropped) {
  CAirspaceItem* item = MakeNotam();
  item->type = kTypeDanger;
  ASSERT_EQ(WriteBinaryAirspaceFile(L"\\one.qvb", &item, 1, {}), 0);
  item->Release();
  std::string file = ReadHostFile("one.qvb");
  // Its first sub-record becomes the name: the outline is gone.
  const size_t geometry = qvb::Get32(reinterpret_cast<const uint8_t*>(&file[qvb::kGeometryOffset]));
  // The file holds a single item, so its sub-records start right at the geometry offset and the
  // first byte there is the tag to change.
  file[geometry] = static_cast<char>(0x40);
  MakeHostFile("noname.qvb", file);
  int error;
  CAirspaceContainer* back = Read(L"\\noname.qvb", error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(back->GetCount(), 0);
  back->Release();
}

}  // namespace
