// The normalisation of big-endian binary airspace files: every multi-byte
// field of the header, the records and the sub-records is turned round, so
// the reader only ever sees the little-endian layout. Scrambled bodies are
// refused.
#include <cstring>
#include <set>
#include <vector>

#include "airspace/binary/BinaryAirspaceFormat.h"
#include "airspace/binary/BinaryAirspaceReader.h"
#include "airspace/binary/SubRecordWalk.h"
#include "airspace/database/AirspaceContainer.h"
#include "core/io/StrmHeap.h"
#include "core/io/StrmUtil.h"

namespace {

// All three swap helpers do nothing when the field would run past the end of the vector, so a file
// cut short keeps its last odd bytes as they were.
void Swap16At(std::vector<uint8_t>& d, size_t at) {
  if (at + 2 <= d.size()) std::swap(d[at], d[at + 1]);
}
void Swap32At(std::vector<uint8_t>& d, size_t at) {
  if (at + 4 > d.size()) return;
  std::swap(d[at], d[at + 3]);
  std::swap(d[at + 1], d[at + 2]);
}
void Swap64At(std::vector<uint8_t>& d, size_t at) {
  if (at + 8 > d.size()) return;
  for (int i = 0; i < 4; ++i) std::swap(d[at + i], d[at + 7 - i]);
}

// Turns round the payloads of one item's sub-records, walking as the reader does.
void SwapSubRecords(std::vector<uint8_t>& d, uint32_t offset, int elementSize) {
  // The walk reads the very bytes that are being turned round, so the vector must keep its size
  // and storage while it runs.
  CSubRecordWalk walk(d.data(), static_cast<uint32_t>(d.size()), offset, elementSize);
  CSubRecord e;
  // This trails the walk: it holds the start of the element about to be read, because the walk has
  // already moved on when the payload is swapped.
  uint32_t at = walk.Position();
  while (walk.NextElement(e)) {
    if (e.tag == qvb::kTagPoint || e.tag == qvb::kTagMove) {
      // The tag byte comes first, then two 16-bit deltas at +1 and +3. Padding in longer elements
      // is left alone.
      Swap16At(d, at + 1);
      Swap16At(d, at + 3);
      at = walk.Position();
      continue;
    }
    // Any tag without the name bit, such as the 0 that ends an item, stops the walk. With it, the
    // low six bits give the length of the name to step over.
    if (!(e.tag & qvb::kTagNameBit)) return;
    const uint8_t* skipped;
    walk.Bytes(e.tag & 0x3Fu, skipped);
    bool first = true;
    for (at = walk.Position(); walk.NextShortElement(e); at = walk.Position(), first = false) {
      // A station counts only directly after the name, as in ReadTexts. Its payload is one 32-bit
      // number, unlike the pair of 16-bit deltas of a point.
      if (first && (e.tag & 0xC0) == qvb::kTagStation) {
        Swap32At(d, at + 1);
        walk.Bytes(e.tag & 0x3Fu, skipped);
        continue;
      }
      if (e.tag != qvb::kTagAttribute) return;
      // Attribute payloads are stored high byte first in both layouts, so they are not swapped.
      // The lengths serve only to step over the bytes that follow, and must agree with what
      // ReadAttribute takes.
      const uint32_t length16 = static_cast<uint32_t>(e.b[2]) << 8 | e.b[3];
      switch (e.b[0]) {
        case 0: walk.Bytes(e.b[3] < 4 ? e.b[3] : 4u, skipped); break;
        case 2:
        case 3: walk.Bytes(length16, skipped); break;
        case 4: walk.Bytes(e.b[3], skipped); break;
        case 5: walk.Bytes(1, skipped); break;
        default: break;
      }
    }
    return;
  }
}

}  // namespace

void SwapAirspaceByteOrder(std::vector<uint8_t>& d, bool toLittleEndian) {
  if (d.size() < static_cast<size_t>(qvb::kHeaderSize)) return;
  const int headerFields[] = {qvb::kRecordSize,     qvb::kElementSize,    qvb::kRecordCount, qvb::kReserved,
                              qvb::kTableOffset,    qvb::kGeometryOffset, qvb::kScale};
  // The header numbers can be used only in little-endian form: they are swapped before the reads
  // below when coming from big-endian, and after them when going to it.
  if (toLittleEndian)
    for (int at : headerFields) Swap32At(d, static_cast<size_t>(at));
  const uint32_t recordSize = qvb::Get32(&d[qvb::kRecordSize]);
  const uint32_t elementSize = qvb::Get32(&d[qvb::kElementSize]);
  const auto count = static_cast<int32_t>(qvb::Get32(&d[qvb::kRecordCount]));
  const uint32_t table = qvb::Get32(&d[qvb::kTableOffset]);
  const uint32_t geometry = qvb::Get32(&d[qvb::kGeometryOffset]);
  if (!toLittleEndian)
    for (int at : headerFields) Swap32At(d, static_cast<size_t>(at));
  d[qvb::kByteOrder] = toLittleEndian ? 1 : 0;
  const size_t size = d.size();
  std::set<uint32_t> walked;  // records may share sub-records; turn each round once
  // Sizes of 0 or 1 are refused just as ReadHeader refuses them, and a negative count gives no
  // pass at all.
  for (int32_t i = 0; recordSize > 1 && elementSize > 1 && i < count; ++i) {
    const uint64_t at = table + static_cast<uint64_t>(i) * recordSize;
    if (at + recordSize > size) break;
    const size_t r = static_cast<size_t>(at);
    const bool hasGeometry = qvb::kRecGeometry + 4u <= recordSize;
    // The same order holds in the record: going to big-endian, the geometry offset must be fetched
    // before its bytes are swapped.
    uint32_t offset = hasGeometry && !toLittleEndian ? qvb::Get32(&d[r + qvb::kRecGeometry]) : 0;
    // Fields beyond a short record are skipped, since their place belongs to the next record. A
    // 34-byte record has no times, because 34 + 8 exceeds 34.
    for (int f : {qvb::kRecWest, qvb::kRecNorth, qvb::kRecEast, qvb::kRecSouth, qvb::kRecGeometry, qvb::kRecPause,
                  qvb::kRecNotamCode})
      if (f + 4u <= recordSize) Swap32At(d, r + static_cast<size_t>(f));
    for (int f : {qvb::kRecLower, qvb::kRecUpper})
      if (f + 2u <= recordSize) Swap16At(d, r + static_cast<size_t>(f));
    if (qvb::kRecNotamTimes + 8u <= recordSize) Swap64At(d, r + qvb::kRecNotamTimes);
    if (!hasGeometry) continue;
    if (toLittleEndian) offset = qvb::Get32(&d[r + qvb::kRecGeometry]);
    // A second pass over the same sub-records would undo the first.
    if (walked.insert(geometry + offset).second) SwapSubRecords(d, geometry + offset, static_cast<int>(elementSize));
  }
}

bool NormaliseAirspaceStream(CStrm* file, CStrmHeap* memory, int& error) {
  // Set first so that every early return reports a failure; only the end replaces it.
  error = kLoadParseFailed;
  const uint32_t size = GetStreamSize(file);
  std::vector<uint8_t> d(size);
  uint32_t got = 0;
  // The caller has already read the header from this stream, hence the rewind. A short read counts
  // as a failure.
  if (file->Seek(0, STRM_BEGIN, nullptr) != STRM_OK || (size && file->Read(d.data(), size, &got) != STRM_OK) ||
      got != size || size < qvb::kHeaderSize)
    return false;
  if (d[qvb::kProtection] != 0) return false;  // scrambled bodies are not supported
  SwapAirspaceByteOrder(d, true);
  uint32_t written = 0;
  memory->SetSize(0);
  if (memory->Write(d.data(), size, &written) != STRM_OK || written != size) return false;
  error = kLoadOk;
  return true;
}
