/*
 * Looks up keys in a constant hash database held in a stream. Open checks the header and keeps it
 * in memory, so that Find gets a key's table from there and reads only slots and records through
 * the paged view. ReadAt is the gate for those reads and checks their range first. Find reports a
 * key as absent until Open has succeeded, and again after Close.
 */
#include "render/datalayer/TileStore.h"

#include <cstring>
#include <limits>

#include "core/io/Strm.h"
#include "core/io/StrmPtr.h"
#include "core/io/StrmUtil.h"

namespace {

// Assembled byte by byte, so neither alignment nor the host's byte order matters.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

bool IsSignature(const uint8_t* p) { return p[0] == 'D' && p[1] == 'B' && p[2] == '+'; }

// Seek positions are signed 32-bit values, so larger offsets can't be reached.
constexpr uint32_t kLargestOffset = std::numeric_limits<int32_t>::max();

}  // namespace

uint32_t MurmurHash2(const void* key, uint32_t length, uint32_t seed) {
  constexpr uint32_t m = 0x5BD1E995;
  constexpr int r = 24;
  uint32_t h = seed ^ length;
  const auto* data = static_cast<const uint8_t*>(key);
  while (length >= 4) {
    uint32_t k = U32(data);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    data += 4;
    length -= 4;
  }
  // The one to three bytes left over are mixed in by falling through the cases.
  switch (length) {
    case 3: h ^= uint32_t(data[2]) << 16; [[fallthrough]];
    case 2: h ^= uint32_t(data[1]) << 8; [[fallthrough]];
    case 1: h ^= data[0]; h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

CTileStore::CTileStore() = default;
CTileStore::~CTileStore() { Close(); }

void CTileStore::Close() {
  m_header.reset();
  m_cache.reset();
  m_records = 0;
  m_fileSize = 0;
}

// The members are set only after the checks have passed, so a failed Open leaves the store closed.
int CTileStore::Open(CStrm* stream) {
  Close();
  if (!stream) return kStoreNoStream;
  std::unique_ptr<uint8_t[]> header(new (std::nothrow) uint8_t[kHeaderSize]);
  if (!header) return kStoreNoMemory;
  const uint32_t size = GetStreamSize(stream);
  int trailer = 0;
  uint32_t count = 0;
  // A file with no more than four bytes beyond the header is not searched for a trailer.
  if (size > kHeaderSize + 4) {
    uint8_t last[4];
    if (stream->Seek(static_cast<int32_t>(size - 4), STRM_BEGIN, nullptr) != STRM_OK ||
        stream->Read(last, 4, &count) != STRM_OK || count != 4)
      return kStoreBadTrailer;
    trailer = IsSignature(last + 1) ? 1 : 0;
  }
  if (stream->Seek(0, STRM_BEGIN, nullptr) != STRM_OK) return kStoreSeekFailed;
  if (stream->Read(header.get(), kHeaderSize, &count) != STRM_OK || count != kHeaderSize) return kStoreShortHeader;
  if (!IsSignature(header.get() + 1)) return kStoreBadSignature;
  if (U32(header.get() + 4) > size) return kStoreSizeTooLarge;
  if (U32(header.get() + 12) != kMagic) return kStoreBadMagic;
  uint64_t records = 0;
  // Half of each table's slots count as records: 256 tables of 4 slots give 512. The sum is 64
  // bits wide because 256 large counts can exceed 32.
  for (int b = 0; b < 256; ++b) records += U32(header.get() + 16 + 8 * b + 4) / 2;
  m_cache = CreateStrmPtr(L"CDB", stream, 1, 4096, 0);
  if (!m_cache) return kStoreNoMemory;
  m_header = std::move(header);
  m_records = static_cast<uint32_t>(records);
  m_fileSize = size;
  return trailer;
}

bool CTileStore::ReadAt(uint32_t position, uint32_t length, const uint8_t** bytes) {
  // Added in 64 bits, as a 32-bit sum could wrap round and pass the test.
  if (uint64_t{position} + length > m_fileSize || position > kLargestOffset) return false;
  *bytes = m_cache->MovePtr(STRM_BEGIN, static_cast<int32_t>(position), length);
  return *bytes != nullptr;
}

uint32_t CTileStore::Find(const void* key, uint32_t keyLength, uint32_t* dataLength) {
  if (dataLength) *dataLength = 0;
  if (!m_header || (!key && keyLength)) return 0;
  const uint32_t h = MurmurHash2(key, keyLength, kSeed);
  // The low byte of the hash picks the table, the remaining bits the first slot. A hash of 0x1203
  // takes table 3, at header offset 40, and with 10 slots starts at 18 % 10 = 8.
  const uint8_t* bucket = m_header.get() + 16 + 8 * (h & 0xFF);
  const uint32_t table = U32(bucket), slots = U32(bucket + 4);
  if (table == 0 || slots == 0) return 0;
  uint32_t slot = (h >> 8) % slots;
  // A table without an empty slot (a damaged file) would be probed for ever:
  // no key needs more probes than the table has slots.
  for (uint32_t probe = 0; probe < slots; ++probe, slot = (slot + 1) % slots) {
    const uint64_t at = uint64_t{table} + 8ull * slot;
    const uint8_t* entry;
    if (at + 8 > m_fileSize || !ReadAt(static_cast<uint32_t>(at), 8, &entry)) return 0;
    const uint32_t hash = U32(entry), record = U32(entry + 4);
    // An empty slot ends the probe chain: the key is absent.
    if (record == 0) return 0;
    if (hash != h) continue;
    if ((record & 0x80000000u) || uint64_t{record} + keyLength + 8 > m_fileSize) return 0;
    const uint8_t* stored;
    if (!ReadAt(record, keyLength + 8, &stored)) return 0;
    // Different keys can share a hash, so length and bytes decide. An empty key skips memcmp,
    // since its pointer may be null.
    if (U32(stored) == keyLength && (keyLength == 0 || std::memcmp(stored + 4, key, keyLength) == 0)) {
      if (dataLength) *dataLength = U32(stored + 4 + keyLength);
      // A record is key length, key, data length, data: at 3000 with a 5-byte key, the data starts
      // at 3013.
      return record + keyLength + 8;
    }
  }
  return 0;
}
