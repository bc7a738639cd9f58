/*
 * Builds tile stores in memory with the writer, opens them through a memory stream and looks keys
 * up. After 16 leading bytes the header holds 256 directory entries of 8 bytes, each a table
 * offset and a slot count. The low byte of a key's hash picks the entry, and the remaining bits
 * pick the first slot to probe. Find returns the data's offset from the start of the file, with 0
 * for a missing key. Some tests patch the bytes before opening to reach damaged or full tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/io/StrmMem.h"
#include "render/datalayer/TileStore.h"
#include "tools/tdbgen/TileStoreWriter.h"

namespace {

using tdbgen::TileStoreFile;

// Each test declares the bytes, the stream and the store in this order, so the store is destroyed
// first and the bytes last.
int OpenBytes(CTileStore& store, CStrmMem& stream, const std::vector<uint8_t>& bytes) {
  stream.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return store.Open(&stream);
}

std::string DataAt(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t length) {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, length);
}

// The 302 records are "meta", the empty key and 300 tiles. Build(true) makes Open return 1, where
// Build(false) gives 0; both mean success.
TEST(TileStore, FindsEveryStoredKeyAndNothingElse) {
  TileStoreFile file;
  file.Add("meta", "format=1");
  file.Add("", "empty key");
  for (int i = 0; i < 300; ++i) file.Add("pfd/7/" + std::to_string(i), "tile " + std::to_string(i));
  const std::vector<uint8_t> bytes = file.Build(true);
  CStrmMem stream;
  CTileStore store;
  ASSERT_EQ(OpenBytes(store, stream, bytes), 1);
  EXPECT_EQ(store.GetRecordCount(), 302u);
  for (const auto& [key, data] : file.Records()) {
    // Starts at a wrong value, so a length that Find failed to write would show up.
    uint32_t length = 99;
    const uint32_t at = store.Find(key.data(), static_cast<uint32_t>(key.size()), &length);
    ASSERT_NE(at, 0u) << key;
    EXPECT_EQ(DataAt(bytes, at, length), data);
  }
  uint32_t length = 99;
  // Tile numbers end at 299, so this key is just past the last one. A miss also resets the length
  // to 0.
  EXPECT_EQ(store.Find("pfd/7/300", 9, &length), 0u);
  EXPECT_EQ(length, 0u);
}

TEST(TileStore, KeysSharingTheirFirstSlotAreFoundByProbing) {
  // Two keys of one bucket and one first slot: the second sits in the next slot.
  TileStoreFile file;
  const std::string a = "a";
  std::string b;
  const uint32_t ha = MurmurHash2(a.data(), 1, CTileStore::kSeed);
  for (int i = 0; b.empty(); ++i) {
    const std::string k = "k" + std::to_string(i);
    const uint32_t h = MurmurHash2(k.data(), static_cast<uint32_t>(k.size()), CTileStore::kSeed);
    // The low byte must agree for the same bucket, and the next bits modulo 4 for the same first
    // slot of a four-slot table. About one key in 1024 meets both, so the loop ends after a modest
    // number of tries.
    if ((h & 0xFF) == (ha & 0xFF) && ((h >> 8) % 4) == ((ha >> 8) % 4)) b = k;
  }
  file.Add(a, "first");
  file.Add(b, "second");
  const auto bytes = file.Build(false);
  CStrmMem stream;
  CTileStore store;
  ASSERT_EQ(OpenBytes(store, stream, bytes), 0);
  uint32_t length = 0;
  const uint32_t at = store.Find(b.data(), static_cast<uint32_t>(b.size()), &length);
  ASSERT_NE(at, 0u);
  EXPECT_EQ(DataAt(bytes, at, length), "second");
}

TEST(TileStore, HeaderOnlyFileOpensAndFindsNothing) {
  // The zeroed directory gives each bucket zero slots, so the lookup ends without probing. The
  // size field at offset 4 stays 0 and is accepted.
  std::vector<uint8_t> bytes(CTileStore::kHeaderSize, 0);
  std::memcpy(&bytes[1], "DB+", 3);
  const uint32_t magic = CTileStore::kMagic;
  std::memcpy(&bytes[12], &magic, 4);
  CStrmMem stream;
  CTileStore store;
  ASSERT_EQ(OpenBytes(store, stream, bytes), 0);
  EXPECT_EQ(store.Find("meta", 4, nullptr), 0u);
}

TEST(TileStore, DamagedHeadersAreRefusedWithTheirCode) {
  TileStoreFile file;
  file.Add("meta", "x");
  const std::vector<uint8_t> good = file.Build(false);
  const struct {
    const char* what;
    size_t offset;
    uint8_t value;
    int expected;
  } cases[] = {{"signature", 2, 'X', kStoreBadSignature},
               {"size above the file", 7, 0x7F, kStoreSizeTooLarge},
               {"magic", 12, 0, kStoreBadMagic}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one damaged field from hiding another.
    std::vector<uint8_t> bytes = good;
    bytes[c.offset] = c.value;
    CStrmMem stream;
    CTileStore store;
    EXPECT_EQ(OpenBytes(store, stream, bytes), c.expected);
    EXPECT_EQ(store.Find("meta", 4, nullptr), 0u);
  }
  // 100 bytes end inside the directory, before the header is complete.
  std::vector<uint8_t> shortFile(good.begin(), good.begin() + 100);
  CStrmMem stream;
  CTileStore store;
  EXPECT_EQ(OpenBytes(store, stream, shortFile), kStoreShortHeader);
  EXPECT_EQ(store.Open(nullptr), kStoreNoStream);
}

TEST(TileStore, FullTableWithoutEmptySlotEndsTheSearch) {
  // Every slot of the key's table taken by other hashes: a search for a missing
  // key must stop after visiting each slot once.
  TileStoreFile file;
  file.Add("meta", "x");
  std::vector<uint8_t> bytes = file.Build(false);
  const char* key = "missing";
  const uint32_t h = MurmurHash2(key, 7, CTileStore::kSeed);
  uint32_t table, slots;
  std::memcpy(&table, &bytes[16 + 8 * (h & 0xFF)], 4);
  std::memcpy(&slots, &bytes[16 + 8 * (h & 0xFF) + 4], 4);
  if (slots == 0) {
    // The bucket is empty: give it a table of two slots at the end of the file.
    table = static_cast<uint32_t>(bytes.size());
    slots = 2;
    // Two slots of 8 bytes each. Growing the vector may move its storage, so each address is taken
    // anew from bytes afterwards.
    bytes.resize(bytes.size() + 16, 0);
    std::memcpy(&bytes[16 + 8 * (h & 0xFF)], &table, 4);
    std::memcpy(&bytes[16 + 8 * (h & 0xFF) + 4], &slots, 4);
    // The size in the header has to cover the appended table.
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    std::memcpy(&bytes[4], &size, 4);
  }
  for (uint32_t s = 0; s < slots; ++s) {
    // Flipping one bit makes the stored hash differ from the one searched for, so no slot can
    // match. 2064 is 16 + 256 * 8, the first byte after the directory, and being nonzero it marks
    // the slot as taken.
    const uint32_t otherHash = h ^ 1, record = 2064;
    std::memcpy(&bytes[table + 8 * s], &otherHash, 4);
    std::memcpy(&bytes[table + 8 * s + 4], &record, 4);
  }
  CStrmMem stream;
  CTileStore store;
  ASSERT_EQ(OpenBytes(store, stream, bytes), 0);
  EXPECT_EQ(store.Find(key, 7, nullptr), 0u);
}

}  // namespace
