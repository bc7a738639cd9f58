/*
 * Collects records in memory and lays them out as one file: a header with 256 bucket entries, the
 * records in the order added, then the slot tables. Build hashes each key once; the low byte of
 * the hash picks the bucket and the remaining bits the slot. It leaves the collected records
 * unchanged, so it can be called again.
 */
#pragma once
// Writes tile store files: records, then one slot table a bucket
// with twice as many slots as records, linear probing from the key's slot.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "render/datalayer/TileStore.h"

namespace tdbgen {

class TileStoreFile {
 public:
  // trailer: bytes stored after the data, outside its length (a check).
  void Add(const std::string& key, const std::string& data, const std::string& trailer = {}) {
    // The two lists run in step: m_trailers[r] belongs to m_records[r].
    m_records.emplace_back(key, data);
    m_trailers.push_back(trailer);
  }
  const std::vector<std::pair<std::string, std::string>>& Records() const { return m_records; }

  std::vector<uint8_t> Build(bool trailer) const {
    std::vector<uint8_t> out(CTileStore::kHeaderSize, 0);
    std::memcpy(&out[1], "DB+", 3);
    Put(out, 12, CTileStore::kMagic);
    std::vector<std::pair<uint32_t, uint32_t>> buckets[256];  // hash, record position
    for (size_t r = 0; r < m_records.size(); ++r) {
      const auto& [key, data] = m_records[r];
      const uint32_t h = MurmurHash2(key.data(), static_cast<uint32_t>(key.size()), CTileStore::kSeed);
      // The position is taken before the record is written, so it points at the key's length. The
      // header comes first, so no record lies at 0, and a position of 0 can mean an empty slot.
      buckets[h & 0xFF].emplace_back(h, static_cast<uint32_t>(out.size()));
      Append(out, static_cast<uint32_t>(key.size()));
      out.insert(out.end(), key.begin(), key.end());
      Append(out, static_cast<uint32_t>(data.size()));
      out.insert(out.end(), data.begin(), data.end());
      out.insert(out.end(), m_trailers[r].begin(), m_trailers[r].end());
    }
    for (int b = 0; b < 256; ++b) {
      if (buckets[b].empty()) continue;
      // Twice the records leaves free slots in every table, which is what ends the probing loop
      // below.
      const uint32_t slots = static_cast<uint32_t>(buckets[b].size() * 2);
      std::vector<std::pair<uint32_t, uint32_t>> table(slots, {0, 0});
      for (const auto& [h, position] : buckets[b]) {
        // The low byte is the same throughout a bucket, so it is shifted out. Hash 0xA05 goes to
        // bucket 5; with two records there are four slots, and 10 % 4 starts at slot 2.
        uint32_t s = (h >> 8) % slots;
        while (table[s].second != 0) s = (s + 1) % slots;
        table[s] = {h, position};
      }
      // Each bucket has eight header bytes, table position and slot count: bucket 5 has them at 56
      // and 60. Empty buckets keep their zeros.
      Put(out, 16 + 8 * b, static_cast<uint32_t>(out.size()));
      Put(out, 16 + 8 * b + 4, slots);
      for (const auto& [h, position] : table) {
        Append(out, h);
        Append(out, position);
      }
    }
    if (trailer) out.insert(out.end(), {0x00, 'D', 'B', '+'});
    // Written last, so that the size includes the closing marker.
    Put(out, 4, static_cast<uint32_t>(out.size()));
    return out;
  }

 private:
  // Overwrites four bytes that must already exist, in the machine's byte order; Append makes the
  // room first.
  static void Put(std::vector<uint8_t>& out, size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); }
  static void Append(std::vector<uint8_t>& out, uint32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    Put(out, at, v);
  }
  std::vector<std::pair<std::string, std::string>> m_records;
  std::vector<std::string> m_trailers;
};

}  // namespace tdbgen
