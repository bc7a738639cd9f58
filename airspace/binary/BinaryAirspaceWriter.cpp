/*
 * Builds a binary airspace file in memory and writes it out in one step. The record table has its
 * final size from the start, while outlines and texts gather in a separate geometry area that is
 * appended at the end. For each item the record is written first, because it stores the current
 * length of that area as the item's offset; then follow the points, the texts and an end mark. All
 * numbers are put down little-endian, and a big-endian file is made by turning the finished bytes
 * round. Rounding, tags and lengths must match what the reader expects.
 */
#include "airspace/binary/BinaryAirspaceWriter.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "airspace/binary/BinaryAirspaceFormat.h"
#include "airspace/binary/BinaryAirspaceReader.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "core/text/ConverterBase.h"
#include "platform/os/fs/fs.h"

using namespace airspace;

namespace {

// The limit counts bytes, not characters. If a two-byte character sits at bytes 62 and 63 and the
// limit is 63, the cut moves back to 62 and the whole character is dropped.
std::string Utf8(const std::wstring& text, size_t limit) {
  CConverterBase converter;
  std::string bytes = converter.WideToUtf8(text);
  if (bytes.size() <= limit) return bytes;
  size_t cut = limit;
  while (cut > 0 && (static_cast<uint8_t>(bytes[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  return bytes.substr(0, cut);
}

class CGeometryArea {
 public:
  explicit CGeometryArea(int elementSize) : m_elementSize(elementSize) {}
  std::vector<uint8_t> bytes;

  void Element(uint8_t tag, const uint8_t payload[4], bool full) {
    const size_t at = bytes.size();
    // Points, moves and the name take the full element size, padded with zeros; stations,
    // attributes and the end mark are always 5 bytes. The reader steps by the same two sizes. The
    // element size must be at least 5 for the tag and payload to fit.
    bytes.resize(at + (full ? static_cast<size_t>(m_elementSize) : 5u), 0);
    bytes[at] = tag;
    std::memcpy(&bytes[at + 1], payload, 4);
  }
  void Delta(uint8_t tag, int dx, int dy) {
    uint8_t p[4];
    // Negative deltas are kept in two's complement: -2 is stored as FE FF.
    qvb::Put16(p, static_cast<uint16_t>(dx));
    qvb::Put16(p + 2, static_cast<uint16_t>(dy));
    Element(tag, p, true);
  }
  void Raw(const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

 private:
  int m_elementSize;
};

int Clamp16(double units) { return static_cast<int>(std::fmax(-32767.0, std::fmin(32767.0, units))); }

void WriteOutline(CGeometryArea& area, CAirspaceItem& item, double scale) {
  // Narrowed to float because the record stores the corner that way and the reader starts from it;
  // the double value would shift every point by the rounding difference.
  double ox = static_cast<float>(item.box.west), oy = static_cast<float>(item.box.south);
  for (int i = 0; i < item.pointCount; ++i) {
    const CGeoPoint p = item.Point(i);
    for (;;) {
      // Each delta is measured afresh from the origin, so rounding errors do not add up along the
      // outline.
      const double ux = std::round((p.x - ox) / scale), uy = std::round((p.y - oy) / scale);
      if (std::fabs(ux) <= 32767 && std::fabs(uy) <= 32767) {
        area.Delta(qvb::kTagPoint, static_cast<int>(ux), static_cast<int>(uy));
        break;
      }
      // Too far for 16 bits: move the origin as far as one element can and try again. A point
      // 100000 units away takes three moves of 32767 and then a delta of 1699. The moved origin
      // stays in force for the points after it, as in WalkOutline.
      const int mx = Clamp16(ux), my = Clamp16(uy);
      area.Delta(qvb::kTagMove, mx, my);
      ox += mx * scale;
      oy += my * scale;
    }
  }
}

void Attribute(CGeometryArea& area, uint8_t kind, uint32_t value24) {
  // High byte first whatever the file's byte order. A length of 300 becomes 0, 1, 0x2C, and the
  // reader joins the last two back to 300.
  const uint8_t p[4] = {kind, static_cast<uint8_t>(value24 >> 16), static_cast<uint8_t>(value24 >> 8),
                        static_cast<uint8_t>(value24)};
  area.Element(qvb::kTagAttribute, p, false);
}

// The limit must fit the length field the reader uses for that kind: 16 bits for kinds 2 and 3, 8
// bits for kind 4. An empty text writes no element.
void TextAttribute(CGeometryArea& area, uint8_t kind, const std::wstring& text, size_t limit) {
  if (text.empty()) return;
  const std::string bytes = Utf8(text, limit);
  Attribute(area, kind, static_cast<uint32_t>(bytes.size()));
  area.Raw(bytes);
}

void WriteTexts(CGeometryArea& area, const CAirspaceItem& item) {
  const std::string name = Utf8(item.name.Get(), 63);
  const uint8_t none[4] = {};
  // Written even for an empty name, since the reader reaches the station and attributes only
  // through this element. The length shares the tag with the name bit, hence the limit of 63
  // bytes.
  area.Element(static_cast<uint8_t>(qvb::kTagNameBit | name.size()), none, true);
  area.Raw(name);
  // Must come straight after the name, the only place where the reader accepts it.
  if (item.frequency != kNoValueInt || !item.stationName.empty()) {
    const std::string station = Utf8(item.stationName.Get(), 63);
    uint8_t p[4];
    qvb::Put32(p, static_cast<uint32_t>(item.frequency));
    area.Element(static_cast<uint8_t>(qvb::kTagStation | station.size()), p, false);
    area.Raw(station);
  }
  if (item.type != kTypeNotam) return;
  const bool hasLocation = item.Notam().location[0] != 0;
  // The flag lands in the lowest bit of the second payload byte and the length, 0 or 4, in the
  // last.
  Attribute(area, 0, (item.Notam().firWide ? 0x10000u : 0u) | (hasLocation ? 4u : 0u));
  if (hasLocation) area.Raw(std::string(item.Notam().location, 4));
  if (item.Notam().attribute != kNoValueInt) Attribute(area, 1, static_cast<uint32_t>(item.Notam().attribute) & 0xFFFFFF);
  TextAttribute(area, 2, item.Notam().attributeText, 0xFFFF);
  TextAttribute(area, 3, item.Notam().text, 0xFFFF);
  TextAttribute(area, 4, item.Notam().id, 0xFF);
  if (item.Notam().issued != kNoValue) {
    const uint32_t m = EncodeNotamMinutes(item.Notam().issued);
    // The upper 24 bits go into the element and the lowest byte follows it, as ReadAttribute
    // expects.
    Attribute(area, 5, m >> 8);
    area.Raw(std::string(1, static_cast<char>(m & 0xFF)));
  }
}

void WriteRecord(uint8_t* rec, int recordSize, const CAirspaceItem& item, uint32_t geometryOffset) {
  // The record is always built in full and then cut to the wanted size, so short records simply
  // lose their last fields. In longer ones the extra bytes keep the zeros of the table.
  uint8_t full[qvb::kRecUsed] = {};
  qvb::PutFloat(full + qvb::kRecWest, static_cast<float>(item.box.west));
  qvb::PutFloat(full + qvb::kRecNorth, static_cast<float>(item.box.north));
  qvb::PutFloat(full + qvb::kRecEast, static_cast<float>(item.box.east));
  qvb::PutFloat(full + qvb::kRecSouth, static_cast<float>(item.box.south));
  full[qvb::kRecTypeClass] = EncodeAirspaceTypeByte(item.type, item.airspaceClass);
  full[qvb::kRecRefs] = EncodeLimitRefsByte(item.lowerRef, item.upperRef);
  qvb::Put16(full + qvb::kRecLower, static_cast<uint16_t>(Clamp16(std::round(item.lower))));
  qvb::Put16(full + qvb::kRecUpper, static_cast<uint16_t>(Clamp16(std::round(item.upper))));
  qvb::Put32(full + qvb::kRecGeometry, geometryOffset);
  qvb::Put32(full + qvb::kRecPause, static_cast<uint32_t>(PauseToStored(item.warningPause)));
  qvb::Put32(full + qvb::kRecNotamCode, item.GetNotamCodeWord());
  const uint64_t end = item.Notam().end == kNoValue ? qvb::kNoEnd : EncodeNotamMinutes(item.Notam().end);
  const uint64_t start = item.Notam().start == kNoValue ? 0 : EncodeNotamMinutes(item.Notam().start);
  // EncodeNotamMinutes never exceeds 53568000, which is below 2^26, so end and start cannot run
  // into the fields above them.
  qvb::Put64(full + qvb::kRecNotamTimes, end | start << 26 | static_cast<uint64_t>(item.Notam().days & 0xFFF) << 52);
  std::memcpy(rec, full, static_cast<size_t>(recordSize < qvb::kRecUsed ? recordSize : qvb::kRecUsed));
}

}  // namespace

uint32_t CAirspaceItem::GetNotamCodeWord() const {
  const CAirspaceNotam& n = Notam();
  // Packs what ReadNotamFields unpacks. The letters QABC without qualifiers give 17, 1, 2 and 3,
  // so 0x08844300. The top two bits stay clear, and a NOTAM without letters or qualifiers gives 0,
  // which is read as no code.
  return static_cast<uint32_t>(n.qualifierA & 3) << 28 | static_cast<uint32_t>(NotamLetterValue(n.code[0])) << 23 |
         static_cast<uint32_t>(NotamLetterValue(n.code[1])) << 18 |
         static_cast<uint32_t>(NotamLetterValue(n.code[2])) << 13 |
         static_cast<uint32_t>(NotamLetterValue(n.code[3])) << 8 | static_cast<uint32_t>(n.qualifierB & 7) << 4 |
         static_cast<uint32_t>(n.qualifierC & 0xF);
}

int WriteBinaryAirspaceFile(const std::wstring& path, CAirspaceItem* const* items, int count,
                            const CBinaryWriteOptions& options) {
  // The smallest sizes that work: the reader refuses records below 2 bytes, and an element needs a
  // tag and four payload bytes.
  const int recordSize = options.recordSize < 2 ? 2 : options.recordSize;
  const int elementSize = options.elementSize < 5 ? 5 : options.elementSize;
  std::vector<uint8_t> file(qvb::kHeaderSize, 0);
  std::memcpy(file.data(), qvb::kMagic, 4);
  std::wstring info = L"name=" + options.name;
  if (!options.version.empty()) info += L";version=" + options.version;
  // One byte less than the field, so the text always ends with a zero.
  const std::string infoBytes = Utf8(info, qvb::kInfoSize - 1);
  std::memcpy(&file[qvb::kInfoOffset], infoBytes.data(), infoBytes.size());
  file[qvb::kByteOrder] = 1;
  qvb::Put32(&file[qvb::kRecordSize], static_cast<uint32_t>(recordSize));
  qvb::Put32(&file[qvb::kElementSize], static_cast<uint32_t>(elementSize));
  qvb::Put32(&file[qvb::kRecordCount], static_cast<uint32_t>(count));
  qvb::PutFloat(&file[qvb::kScale], static_cast<float>(options.scale));
  const double scale = static_cast<float>(options.scale);  // as the reader will see it
  const uint32_t table = qvb::kHeaderSize;
  // The geometry follows the table directly: three records of 42 bytes put it at 210 + 126 = 336.
  const uint32_t geometry = table + static_cast<uint32_t>(recordSize * count);
  qvb::Put32(&file[qvb::kTableOffset], table);
  qvb::Put32(&file[qvb::kGeometryOffset], geometry);
  file.resize(geometry, 0);
  CGeometryArea area(elementSize);
  for (int i = 0; i < count; ++i) {
    CAirspaceItem& item = *items[i];
    // Needed before the record and the outline are written, as both depend on the item's geometry.
    item.EnsureGeometry();
    WriteRecord(&file[table + static_cast<size_t>(i * recordSize)], recordSize, item,
                static_cast<uint32_t>(area.bytes.size()));
    WriteOutline(area, item, scale);
    WriteTexts(area, item);
    const uint8_t none[4] = {};
    area.Element(0, none, false);  // ends the item
  }
  file.insert(file.end(), area.bytes.begin(), area.bytes.end());
  // Comes last, because the swap finds the records and sub-records through the finished header and
  // offsets.
  if (options.bigEndian) SwapAirspaceByteOrder(file, false);
  return plat::ReplaceFileContent(path, file.data(), file.size());
}
