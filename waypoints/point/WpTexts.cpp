#include "waypoints/point/WpTexts.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/memory/FixedAllocPool.h"

namespace {

size_t BlockLength(const wchar_t* block) {
  const wchar_t* p = block;
  for (int i = 0; i < CWpTexts::kFieldCount; ++i) p += std::wcslen(p) + 1;
  return size_t(p - block);
}

// A block of up to 512 bytes comes from the pool, like the system's other
// small texts: a file of half a million points fills whole pages of blocks
// instead of growing the C heap a page at a time.
wchar_t* NewBlock(size_t length, uint8_t& kind) {
  return static_cast<wchar_t*>(PoolAlloc(length * sizeof(wchar_t), &kind));
}

void FreeBlock(wchar_t* block, uint8_t kind) {
  if (block) PoolFree(block, BlockLength(block) * sizeof(wchar_t), kind);
}

wchar_t* CopyBlock(const wchar_t* block, uint8_t& kind) {
  if (!block) return nullptr;
  const size_t n = BlockLength(block);
  wchar_t* copy = NewBlock(n, kind);
  std::copy(block, block + n, copy);
  return copy;
}

}  // namespace

CWpTexts::~CWpTexts() { FreeBlock(m_block, m_kind); }

CWpTexts::CWpTexts(const CWpTexts& other) { m_block = CopyBlock(other.m_block, m_kind); }

CWpTexts& CWpTexts::operator=(const CWpTexts& other) {
  if (this != &other) {
    uint8_t kind = 0;
    wchar_t* copy = CopyBlock(other.m_block, kind);
    FreeBlock(m_block, m_kind);
    m_block = copy;
    m_kind = kind;
  }
  return *this;
}

std::wstring_view CWpTexts::Get(Field field) const {
  if (!m_block) return std::wstring_view(L"", 0);
  const wchar_t* p = m_block;
  for (int i = 0; i < field; ++i) p += std::wcslen(p) + 1;
  return std::wstring_view(p);
}

void CWpTexts::Set(Field field, std::wstring_view text) {
  if (!m_block && text.empty()) return;
  std::wstring_view parts[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) parts[i] = i == field ? text : Get(Field(i));
  Assign(parts);
}

void CWpTexts::Assign(const std::wstring_view (&texts)[kFieldCount]) {
  std::wstring_view parts[kFieldCount];
  size_t total = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    // A text holding a null would end early and shift the fields after it.
    parts[i] = texts[i].substr(0, std::min(texts[i].size(), texts[i].find(L'\0')));
    total += parts[i].size() + 1;
  }
  if (total == size_t(kFieldCount)) {
    Clear();
    return;
  }
  uint8_t kind = 0;
  wchar_t* block = NewBlock(total, kind);
  wchar_t* p = block;
  for (const std::wstring_view& part : parts) {
    p = std::copy(part.begin(), part.end(), p);
    *p++ = L'\0';
  }
  FreeBlock(m_block, m_kind);
  m_block = block;
  m_kind = kind;
}

void CWpTexts::Clear() {
  FreeBlock(m_block, m_kind);
  m_block = nullptr;
}

size_t CWpTexts::HeapBytes() const { return m_block ? BlockLength(m_block) * sizeof(wchar_t) : 0; }
