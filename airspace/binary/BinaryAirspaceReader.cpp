/*
 * Loads a binary airspace file into the database as items that share one decoded copy of its
 * bytes. The file is first brought into memory in little-endian form, then its header is checked
 * and the record table is gone through. Each record becomes an item, whose sub-records are walked
 * once to count and measure the outline and to pick up the name, station and NOTAM texts. The
 * points themselves are not kept: the item holds a counted reference to the shared stream and the
 * offset of its geometry. The stream's scale and element size must be set before the first walk.
 */
#include "airspace/binary/BinaryAirspaceReader.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "airspace/binary/AirspaceStream.h"
#include "airspace/binary/BinaryAirspaceFormat.h"
#include "airspace/binary/SubRecordWalk.h"
#include "airspace/database/AirspaceContainer.h"
#include "airspace/database/AirspaceReaders.h"
#include "airspace/item/FileAirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "core/io/StrmHeap.h"
#include "core/io/StrmUtil.h"
#include "core/text/ConverterBase.h"
#include "core/text/Utf8.h"

using namespace airspace;

std::wstring ReadAirspaceString(const uint8_t* bytes, int length) {
  if (!bytes || length <= 0) return {};
  const std::string_view raw(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  std::wstring text;
  // The code page is tried only after UTF-8 decoding has refused the bytes.
  if (DecodeUtf8Text(raw, text)) return text;
  CConverterBase converter;
  return converter.ToWide(raw);
}

namespace {

struct CHeader {
  uint32_t recordSize, elementSize, tableOffset, geometryOffset;
  // Signed, so a count with the top bit set is negative and the record loop does not run.
  int32_t recordCount;
  float scale;
};

bool ReadHeader(const uint8_t* data, uint32_t size, CHeader& h) {
  if (size < qvb::kHeaderSize || std::memcmp(data, qvb::kMagic, 4) != 0) return false;
  // Big-endian files have been turned round by now and carry 1 here, so any other value is an
  // unknown layout.
  if (data[qvb::kProtection] != 0 || data[qvb::kByteOrder] != 1) return false;
  h.recordSize = qvb::Get32(data + qvb::kRecordSize);
  h.elementSize = qvb::Get32(data + qvb::kElementSize);
  h.recordCount = static_cast<int32_t>(qvb::Get32(data + qvb::kRecordCount));
  h.tableOffset = qvb::Get32(data + qvb::kTableOffset);
  h.geometryOffset = qvb::Get32(data + qvb::kGeometryOffset);
  h.scale = qvb::GetFloat(data + qvb::kScale);
  // The signed comparison also refuses sizes of 2^31 and above, which keeps the later cast of the
  // element size to int in range.
  return static_cast<int32_t>(h.recordSize) > 1 && static_cast<int32_t>(h.elementSize) > 1;
}

// Airspaces carry the same record fields as NOTAMs, mostly empty: the NOTAM
// side record is made only for values of their own.
void ReadNotamFields(CAirspaceItem& item, const uint8_t* rec) {
  const uint32_t code = qvb::Get32(rec + qvb::kRecNotamCode);
  // A code word uses bits 0 to 29. Zero means no code, and a word with either top bit set is
  // ignored.
  if (code != 0 && (code >> 30) == 0) {
    CAirspaceNotam& notam = item.EditNotam();
    notam.qualifierA = static_cast<int>(code >> 28 & 3);
    // Four letters of five bits each, with 1 for A: the value 17 gives 0x40 + 17, which is Q. Zero
    // leaves the letter empty.
    const int shifts[4] = {23, 18, 13, 8};
    for (int i = 0; i < 4; ++i) {
      const uint32_t v = code >> shifts[i] & 0x1F;
      notam.code[i] = v ? static_cast<char>(0x40 + v) : 0;
    }
    notam.qualifierB = static_cast<int>(code >> 4 & 7);
    notam.qualifierC = static_cast<int>(code & 0xF);
  }
  // One 64-bit word holds the end in bits 0 to 25, the start in bits 26 to 51 and the days in the
  // top 12.
  const uint64_t times = qvb::Get64(rec + qvb::kRecNotamTimes);
  const auto end = static_cast<uint32_t>(times & 0x3FFFFFF);
  const auto start = static_cast<uint32_t>(times >> 26 & 0x3FFFFFF);
  const int days = static_cast<int>(times >> 52 & 0xFFF);
  // Nothing differs from the defaults, so return before EditNotam is called. An end of 0 is a real
  // time, the start of 2000; only kNoEnd means no end.
  if (end == qvb::kNoEnd && start == 0 && days == item.Notam().days) return;
  CAirspaceNotam& notam = item.EditNotam();
  notam.end = end == qvb::kNoEnd ? kNoValue : DecodeNotamMinutes(end);
  notam.start = start == 0 ? kNoValue : DecodeNotamMinutes(start);
  notam.days = days;
}

std::wstring Text(CSubRecordWalk& walk, uint32_t length) {
  const uint8_t* bytes = nullptr;
  if (!walk.Bytes(length, bytes)) return {};
  return ReadAirspaceString(bytes, static_cast<int>(length));
}

// The first payload byte is the kind; the other three hold a value or the length of the bytes that
// follow. Each case must take exactly its own bytes from the walk, or the next element would be
// read from the middle of a text. An unknown kind is taken to have no bytes after it.
void ReadAttribute(CAirspaceItem& item, CSubRecordWalk& walk, const CSubRecord& e) {
  const uint8_t b2 = e.b[1], b3 = e.b[2], b4 = e.b[3];
  const uint32_t length16 = static_cast<uint32_t>(b3) << 8 | b4;
  const uint8_t* bytes = nullptr;
  switch (e.b[0]) {
    case 0:
      item.EditNotam().firWide = b2 & 1;
      if (b4 > 0) {
        // Cleared first so that a code shorter than four bytes leaves zeros behind it and nothing
        // of an earlier one.
        std::memset(item.EditNotam().location, 0, 4);
        const uint32_t n = b4 < 4 ? b4 : 4u;
        if (walk.Bytes(n, bytes)) std::memcpy(item.EditNotam().location, bytes, n);
      }
      break;
    case 1: item.EditNotam().attribute = b2 << 16 | b3 << 8 | b4; break;
    case 2: item.EditNotam().attributeText = Text(walk, length16); break;
    case 3: item.EditNotam().text = Text(walk, length16); break;
    case 4: item.EditNotam().id = Text(walk, b4); break;
    case 5:
      // The time needs 32 bits but the payload has room for 24, so the lowest byte follows the
      // element.
      if (walk.Bytes(1, bytes))
        item.EditNotam().issued = DecodeNotamMinutes(static_cast<uint32_t>(b2) << 24 | static_cast<uint32_t>(b3) << 16 |
                                              static_cast<uint32_t>(b4) << 8 | bytes[0]);
      break;
    default: break;
  }
}

// The name, the optional station and the attributes after the points.
void ReadTexts(CAirspaceItem& item, CSubRecordWalk& walk, const CSubRecord& nameElement) {
  item.name = Text(walk, nameElement.tag & 0x3Fu);
  CSubRecord e;
  bool first = true;
  while (walk.NextShortElement(e)) {
    // A station is accepted only as the first element after the name; later on, its tag ends the
    // list like any other unknown one.
    if (first && (e.tag & 0xC0) == qvb::kTagStation) {
      item.frequency = static_cast<int32_t>(qvb::Get32(e.b));
      item.stationName = Text(walk, e.tag & 0x3Fu);
    } else if (e.tag == qvb::kTagAttribute) {
      ReadAttribute(item, walk, e);
    } else {
      break;
    }
    first = false;
  }
}

// Counts and measures the points without keeping them. The box is settled
// here, before the item is shared: the file's cannot tell an outline across
// the date line or round a pole.
int WalkOutline(CFileAirspaceItem& item, const CAirspaceStream& stream) {
  CSubRecordWalk walk(stream.Data(), stream.Size(), static_cast<uint32_t>(item.geometryOffset), stream.ElementSize());
  const double scale = stream.CoordinateScale();
  // The origin starts at the corner stored in the record, and deltas count from the origin, not
  // from the previous point. With a scale of 1e-7, a move of 32767 followed by a point of 5000
  // lies 37767 units, or 0.0037767 radians, east of the start.
  double ox = item.fileWest, oy = item.fileSouth;
  // The buffer is kept per thread and reused from item to item, so it must be cleared on each
  // call.
  thread_local std::vector<CGeoPoint> outline;
  outline.clear();
  CSubRecord e;
  while (walk.NextElement(e)) {
    if (e.tag == qvb::kTagPoint) {
      outline.push_back({ox + e.Dx() * scale, oy + e.Dy() * scale});
    } else if (e.tag == qvb::kTagMove) {
      ox += e.Dx() * scale;
      oy += e.Dy() * scale;
    } else {
      if (e.tag & qvb::kTagNameBit) ReadTexts(item, walk, e);
      break;
    }
  }
  const int count = static_cast<int>(outline.size());
  // Without points the box and radius stay as they are, and the caller does not add the item.
  if (count == 0) return 0;
  const CAirspaceItem::COutlineShape shape = CAirspaceItem::MeasureOutline(outline);
  const CGeoBox& box = item.box;
  // The margin of 1e-6 radians, about 6 m, lets small rounding differences pass, as the stored box
  // is made of floats. Only west and east are compared.
  if (shape.poleWrap || shape.box.west < box.west - 1e-6 || shape.box.east > box.east + 1e-6) item.box = shape.box;
  item.equivalentRadius = shape.equivalentRadius;
  return count;
}

CFileAirspaceItem* MakeItem(const uint8_t* rec, const CHeader& h, CAirspaceStream* stream, int fileIndex) {
  auto* item = new CFileAirspaceItem();
  // Kept apart from the box, which WalkOutline may replace: the deltas stay relative to this
  // stored corner.
  item->fileWest = qvb::GetFloat(rec + qvb::kRecWest);
  item->fileSouth = qvb::GetFloat(rec + qvb::kRecSouth);
  item->box = {item->fileWest, qvb::GetFloat(rec + qvb::kRecNorth), qvb::GetFloat(rec + qvb::kRecEast), item->fileSouth};
  item->warningPause =
      PauseFromStored(static_cast<int32_t>(qvb::Get32(rec + qvb::kRecPause)), ProgramSeconds(), ProgramUtcOffsetDays());
  item->type = DecodeAirspaceType(rec[qvb::kRecTypeClass]);
  item->airspaceClass = DecodeAirspaceClass(rec[qvb::kRecTypeClass]);
  // Has to follow the type and class above, which it may depend on.
  item->ApplyDefaultClass();
  item->lowerRef = DecodeLimitRef(rec[qvb::kRecRefs] & 0x0F);
  item->upperRef = DecodeLimitRef(rec[qvb::kRecRefs] >> 4);
  item->lower = static_cast<int16_t>(qvb::Get16(rec + qvb::kRecLower));
  item->upper = static_cast<int16_t>(qvb::Get16(rec + qvb::kRecUpper));
  // The record's offset counts from the start of the geometry area; the item keeps it as a
  // position in the whole file.
  item->geometryOffset = static_cast<int32_t>(h.geometryOffset + qvb::Get32(rec + qvb::kRecGeometry));
  // This reference belongs to the item, so the bytes outlive the load.
  stream->AddRef();
  item->stream = stream;
  item->fileIndex = fileIndex;
  ReadNotamFields(*item, rec);
  return item;
}

// The decoded copy of the file in memory, or null with the error set.
std::unique_ptr<CStrmHeap> LoadDecodedCopy(const std::wstring& path, int& error) {
  auto file = OpenFileStream(path);
  if (!file) {
    error = kLoadOpenFailed;
    return nullptr;
  }
  auto memory = std::make_unique<CStrmHeap>();
  uint8_t head[qvb::kHeaderSize] = {};
  uint32_t got = 0;
  file->Read(head, sizeof head, &got);
  // 134 bytes are enough to reach the byte order and protection fields tested below. A file
  // without the magic is copied as it is, and ReadHeader then refuses it as an invalid format.
  const bool magic = got >= 134 && std::memcmp(head, qvb::kMagic, 4) == 0;
  if (!magic || (head[qvb::kProtection] == 0 && head[qvb::kByteOrder] != 0)) {
    memory->SetSize(GetStreamSize(file.get()));
    memory->Seek(0, STRM_BEGIN, nullptr);
    if (CopyStreamAll(file.get(), memory.get()) != 0) {
      error = kLoadParseFailed;
      return nullptr;
    }
  } else if (!NormaliseAirspaceStream(file.get(), memory.get(), error)) {
    return nullptr;
  }
  return memory;
}

}  // namespace

bool ReadBinaryAirspaceFile(CAirspaceContainer& database, const std::wstring& path, int& error, int fileIndex,
                            bool loadAirspace, bool loadNotams) {
  auto memory = LoadDecodedCopy(path, error);
  if (!memory) return false;
  auto* stream = new CAirspaceStream(std::move(memory));
  stream->Unlock(ITF_LOCK_EXCLUSIVE);
  const uint8_t* data = stream->Data();
  const uint32_t size = stream->Size();
  CHeader h{};
  if (!data || !ReadHeader(data, size, h)) {
    error = kLoadInvalidFormat;
    stream->Release();
    return false;
  }
  stream->SetLayout(h.scale, static_cast<int>(h.elementSize));
  bool complete = true;
  for (int32_t i = 0; i < h.recordCount; ++i) {
    const uint64_t at = h.tableOffset + static_cast<uint64_t>(i) * h.recordSize;
    // Longer records are stepped over at their full size, but only the first 42 bytes are used.
    const uint32_t used = h.recordSize < qvb::kRecUsed ? h.recordSize : qvb::kRecUsed;
    if (at + used > size) {
      complete = false;
      break;
    }
    // Short records take the defaults of the fields they lack: no NOTAM times, every day.
    uint8_t rec[qvb::kRecUsed] = {};
    // Together the four values make the word 0x8000000003FFFFFF: the end is kNoEnd, the start 0
    // and the days 0x800. The copy below must come afterwards, so that a record long enough
    // overwrites them.
    qvb::Put16(rec + 34, 0xFFFF);
    qvb::Put16(rec + 36, 0x03FF);
    qvb::Put16(rec + 38, 0x0000);
    qvb::Put16(rec + 40, 0x8000);
    std::memcpy(rec, data + at, used);
    CFileAirspaceItem* item = MakeItem(rec, h, stream, fileIndex);
    const bool isNotam = item->type == kTypeNotam;
    if (isNotam ? loadNotams : loadAirspace) {
      item->pointCount = WalkOutline(*item, *stream);
    } else {
      item->equivalentRadius = 0.0;
    }
    // An item without points never reaches the database.
    if (item->pointCount > 0) database.AddItem(item);
    item->Unlock(ITF_LOCK_EXCLUSIVE);
    item->Release();
  }
  // Gives up only the loader's own reference; each item took one in MakeItem.
  stream->Release();
  // A record table cut short keeps what was read and says so.
  error = complete ? kLoadOk : kLoadInvalidFormat;
  // False does not mean that nothing was added: items before the cut are already in the database.
  return complete;
}
