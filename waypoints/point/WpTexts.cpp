#include "waypoints/point/WpTexts.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

size_t BlockLength(const wchar_t* block) {
  const wchar_t* p = block;
  for (int i = 0; i < CWpTexts::kFieldCount; ++i) p += std::wcslen(p) + 1;
  return size_t(p - block);
}

wchar_t* CopyBlock(const wchar_t* block) {
  if (!block) return nullptr;
  const size_t n = BlockLength(block);
  auto* copy = new wchar_t[n];
  std::copy(block, block + n, copy);
  return copy;
}

}  // namespace

CWpTexts::CWpTexts(const CWpTexts& other) : m_block(CopyBlock(other.m_block)) {}

CWpTexts& CWpTexts::operator=(const CWpTexts& other) {
  if (this != &other) {
    wchar_t* copy = CopyBlock(other.m_block);
    delete[] m_block;
    m_block = copy;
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
  auto* block = new wchar_t[total];
  wchar_t* p = block;
  for (const std::wstring_view& part : parts) {
    p = std::copy(part.begin(), part.end(), p);
    *p++ = L'\0';
  }
  delete[] m_block;
  m_block = block;
}

void CWpTexts::Clear() {
  delete[] m_block;
  m_block = nullptr;
}

size_t CWpTexts::HeapBytes() const { return m_block ? BlockLength(m_block) * sizeof(wchar_t) : 0; }
