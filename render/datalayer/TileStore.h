#pragma once
// The read-only key/value store inside data-layer containers: a fixed header
// with 256 hash tables of (hash, record position) slots, every record a key
// and its data. Reads go through a paged view of the caller's stream; the
// store takes no lock (its container serialises the calls).
#include <cstdint>
#include <memory>

class CStrm;
class CStrmPtr;

// Open's failure codes.
enum TileStoreError : int {
  kStoreNoStream = -1,
  kStoreNoMemory = -2,
  kStoreSeekFailed = -3,
  kStoreShortHeader = -4,
  kStoreBadSignature = -5,
  kStoreSizeTooLarge = -6,
  kStoreBadMagic = -7,
  kStoreBadTrailer = -8,
};

class CTileStore {
 public:
  static constexpr uint32_t kHeaderSize = 2064;
  static constexpr uint32_t kMagic = 0x62445371;
  static constexpr uint32_t kSeed = 0x87654321;

  CTileStore();
  virtual ~CTileStore();
  CTileStore(const CTileStore&) = delete;
  CTileStore& operator=(const CTileStore&) = delete;

  // 1 when the file ends with the trailer, 0 when not, a TileStoreError else.
  int Open(CStrm* stream);
  void Close();
  // File offset of the key's data, 0 when absent (length then 0).
  uint32_t Find(const void* key, uint32_t keyLength, uint32_t* dataLength);
  uint32_t GetRecordCount() const { return m_records; }
  uint32_t GetFileSize() const { return m_fileSize; }

 private:
  bool ReadAt(uint32_t position, uint32_t length, const uint8_t** bytes);

  std::unique_ptr<CStrmPtr> m_cache;
  std::unique_ptr<uint8_t[]> m_header;
  uint32_t m_records = 0;
  uint32_t m_fileSize = 0;
};

// MurmurHash2, 32 bits.
uint32_t MurmurHash2(const void* key, uint32_t length, uint32_t seed);
