/*
 * Packs a waypoint's six texts into one block and decodes them on request. The block has no index,
 * so a field is found by walking over the terminators before it, and changing one text means
 * rebuilding the whole block through Assign. Assign and the copy assignment fill a new block first
 * and then hand it to Replace, the one place where the old block is freed.
 */
#include "waypoints/point/WpTexts.h"

#include <algorithm>
#include <cstring>

#include "core/memory/FixedAllocPool.h"
#include "core/text/PackedText.h"

namespace {

// The start of the field's units: the ends of the fields before it skipped.
template <typename Unit>
const Unit* WpFieldStart(const Unit* units, int field) {
  // An empty field still has its terminator, so field 2 always starts just after the second null.
  for (int i = 0; i < field; ++i) {
    while (*units) ++units;
    ++units;
  }
  return units;
}

}  // namespace

CWpTexts::~CWpTexts() { Clear(); }

CWpTexts::CWpTexts(const CWpTexts& other) { *this = other; }

CWpTexts& CWpTexts::operator=(const CWpTexts& other) {
  if (this == &other) return *this;
  if (!other.m_block) {
    Clear();
    return *this;
  }
  uint8_t kind = 0;
  // A block of up to 512 bytes comes from the pool, like the system's other
  // small texts: half a million points fill whole pages of blocks instead of
  // growing the C heap a page at a time.
  void* copy = PoolAlloc(other.m_bytes, &kind);
  // When memory runs out the texts become empty; the old ones are not kept.
  if (!copy) {
    Clear();
    return *this;
  }
  std::memcpy(copy, other.m_block, other.m_bytes);
  Replace(copy, other.m_bytes, kind, other.m_wide);
  return *this;
}

std::wstring CWpTexts::Get(Field field) const {
  std::wstring text;
  if (!m_block) return text;
  // The byte count of the whole block is enough for any one field, so decoding doesn't have to
  // grow the string.
  text.reserve(m_bytes);
  if (m_wide)
    packed_text::GetUtf16(WpFieldStart(static_cast<const char16_t*>(m_block), field), &text);
  else
    packed_text::GetUtf8(WpFieldStart(static_cast<const char*>(m_block), field), &text);
  return text;
}

bool CWpTexts::IsEmpty(Field field) const {
  if (!m_block) return true;
  if (m_wide) return *WpFieldStart(static_cast<const char16_t*>(m_block), field) == u'\0';
  return *WpFieldStart(static_cast<const char*>(m_block), field) == '\0';
}

void CWpTexts::Set(Field field, std::wstring_view text) {
  if (!m_block && text.empty()) return;
  // The other fields are decoded into strings of their own, which must live until Assign has read
  // the views on them.
  std::wstring kept[kFieldCount];
  std::wstring_view parts[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) {
    if (i != field) kept[i] = Get(Field(i));
    parts[i] = i == field ? text : std::wstring_view(kept[i]);
  }
  Assign(parts);
}

void CWpTexts::Assign(const std::wstring_view (&texts)[kFieldCount]) {
  std::wstring_view parts[kFieldCount];
  size_t narrow = 0, wide = 0;
  bool empty = true;
  for (int i = 0; i < kFieldCount; ++i) {
    // A text holding a null would end early and shift the fields after it.
    parts[i] = texts[i].substr(0, std::min(texts[i].size(), texts[i].find(L'\0')));
    empty = empty && parts[i].empty();
    const packed_text::SPackedUnits units = packed_text::CountUnits(parts[i]);
    narrow += units.utf8 + 1;
    // All six texts share one encoding, so a single text that UTF-16 can't hold rules it out for
    // the block.
    wide = wide == packed_text::kNotUtf16 || units.utf16 == packed_text::kNotUtf16 ? packed_text::kNotUtf16
                                                                                   : wide + units.utf16 + 1;
  }
  if (empty) {
    Clear();
    return;
  }
  // Ten Chinese characters as the only text take 30 + 6 = 36 bytes in UTF-8 but (10 + 6) * 2 = 32
  // in UTF-16, so UTF-16 is used. A tie goes to UTF-8.
  const bool useWide = wide != packed_text::kNotUtf16 && wide * 2 < narrow;
  const size_t bytes = useWide ? wide * 2 : narrow;
  uint8_t kind = 0;
  void* block = PoolAlloc(bytes, &kind);
  if (!block) {
    Clear();
    return;
  }
  if (useWide) {
    auto* p = static_cast<char16_t*>(block);
    for (const std::wstring_view& part : parts) p = packed_text::PutUtf16(part, p);
  } else {
    auto* p = static_cast<char*>(block);
    for (const std::wstring_view& part : parts) p = packed_text::PutUtf8(part, p);
  }
  Replace(block, bytes, kind, useWide);
}

// Takes ownership of the block. The old one is freed before the fields change, because the pool
// needs its recorded size and kind.
void CWpTexts::Replace(void* block, size_t bytes, uint8_t kind, bool wide) {
  if (m_block) PoolFree(m_block, m_bytes, m_kind);
  m_block = block;
  m_bytes = uint32_t(bytes);
  m_kind = kind;
  m_wide = wide;
}

void CWpTexts::Clear() { Replace(nullptr, 0, 0, false); }

size_t CWpTexts::HeapBytes() const { return m_bytes; }
