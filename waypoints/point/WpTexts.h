#pragma once
// The texts of one waypoint in a single block: six null-terminated wide
// strings one after the other, so a waypoint with short texts costs one
// allocation instead of six string objects.
#include <cstdint>
#include <string_view>

class CWpTexts {
 public:
  enum Field : int { kName, kCode, kCountry, kFrequency, kDescription, kUserData, kFieldCount };

  CWpTexts() = default;
  ~CWpTexts();
  CWpTexts(const CWpTexts& other);
  CWpTexts& operator=(const CWpTexts& other);

  // The view is null-terminated and valid until the next Set or Clear.
  std::wstring_view Get(Field field) const;
  void Set(Field field, std::wstring_view text);
  // All six at once, in field order: one allocation where six Sets make six.
  void Assign(const std::wstring_view (&texts)[kFieldCount]);
  void Clear();
  // Bytes held on the heap.
  size_t HeapBytes() const;

 private:
  wchar_t* m_block = nullptr;
  uint8_t m_kind = 0;  // where the block came from (pool, C heap)
};
