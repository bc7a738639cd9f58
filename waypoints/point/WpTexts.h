#pragma once
// The texts of one waypoint in a single pool block: six null-terminated
// strings one after the other, in UTF-8, or in UTF-16 when that is shorter
// (texts mostly outside the Latin scripts). A national file of half a million
// points keeps a byte or two a character instead of a whole wchar_t.
// Texts are decoded on each Get.
#include <cstdint>
#include <string>
#include <string_view>

class CWpTexts {
 public:
  enum Field : int { kName, kCode, kCountry, kFrequency, kDescription, kUserData, kFieldCount };

  CWpTexts() = default;
  ~CWpTexts();
  CWpTexts(const CWpTexts& other);
  CWpTexts& operator=(const CWpTexts& other);

  std::wstring Get(Field field) const;
  bool IsEmpty(Field field) const;
  void Set(Field field, std::wstring_view text);
  // All six at once, in field order: one allocation where six Sets make six.
  void Assign(const std::wstring_view (&texts)[kFieldCount]);
  void Clear();
  // Bytes held on the heap.
  size_t HeapBytes() const;

 private:
  void Replace(void* block, size_t bytes, uint8_t kind, bool wide);

  void* m_block = nullptr;
  uint32_t m_bytes = 0;  // the block's size, as the pool needs it back
  uint8_t m_kind = 0;    // where the block came from (pool, C heap)
  bool m_wide = false;   // UTF-16 instead of UTF-8
};
