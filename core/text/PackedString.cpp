/*
 * Keeps a wide text as one malloc block whose first byte selects the decoder. Assign measures the
 * text, picks the smaller form and writes it; Get reverses this, and both comparisons decode
 * through Get, so the stored form does not affect equality. Each object owns its block alone, and
 * copying or assigning frees the old block only after the new one is complete.
 */
#include "core/text/PackedString.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

#include "core/text/PackedText.h"

namespace {

constexpr char kPackedStringUtf8 = 0;
constexpr char kPackedStringUtf16 = 1;

// Bytes of the block: the form byte and the units with their end. UTF-16
// units start at byte 2 so that they are aligned.
size_t PackedStringBytes(const char* block) {
  if (block[0] == kPackedStringUtf8) return 1 + std::strlen(block + 1) + 1;
  const auto* units = reinterpret_cast<const char16_t*>(block + 2);
  size_t n = 0;
  while (units[n]) ++n;
  return 2 + (n + 1) * 2;
}

}  // namespace

CPackedString::~CPackedString() { std::free(m_block); }

// m_block is already null from its member initializer, so the assignment can free it. If memory
// runs out, the copy is empty.
CPackedString::CPackedString(const CPackedString& other) { *this = other; }

CPackedString& CPackedString::operator=(const CPackedString& other) {
  if (this == &other) return *this;
  char* copy = nullptr;
  if (other.m_block) {
    const size_t bytes = PackedStringBytes(other.m_block);
    copy = static_cast<char*>(std::malloc(bytes));
    if (!copy) return *this;
    std::memcpy(copy, other.m_block, bytes);
  }
  std::free(m_block);
  m_block = copy;
  return *this;
}

CPackedString& CPackedString::operator=(CPackedString&& other) noexcept {
  if (this != &other) {
    std::free(m_block);
    m_block = other.m_block;
    other.m_block = nullptr;
  }
  return *this;
}

void CPackedString::Assign(std::wstring_view text) {
  // Both stored forms end at the first zero unit, so a zero inside the text would hide whatever
  // follows it.
  text = text.substr(0, text.find(L'\0'));
  char* block = nullptr;
  if (!text.empty()) {
    const packed_text::SPackedUnits units = packed_text::CountUnits(text);
    // Three characters of three UTF-8 bytes each take 11 bytes in UTF-8 and 10 in UTF-16, so
    // UTF-16 wins; two of them take 8 either way and stay UTF-8. kNotUtf16 is tested first because
    // adding 1 to it wraps to 0 and would look like the shorter form.
    const bool wide = units.utf16 != packed_text::kNotUtf16 && 2 + (units.utf16 + 1) * 2 < 1 + units.utf8 + 1;
    // malloc of the exact size: the pool's smallest block is 64 bytes, twice a short name.
    block = static_cast<char*>(std::malloc(wide ? 2 + (units.utf16 + 1) * 2 : 1 + units.utf8 + 1));
    if (!block) return;
    if (wide) {
      block[0] = kPackedStringUtf16;
      packed_text::PutUtf16(text, reinterpret_cast<char16_t*>(block + 2));
    } else {
      block[0] = kPackedStringUtf8;
      packed_text::PutUtf8(text, block + 1);
    }
  }
  std::free(m_block);
  m_block = block;
}

std::wstring CPackedString::Get() const {
  std::wstring text;
  if (!m_block) return text;
  if (m_block[0] == kPackedStringUtf8) packed_text::GetUtf8(m_block + 1, &text);
  else packed_text::GetUtf16(reinterpret_cast<const char16_t*>(m_block + 2), &text);
  return text;
}

// The argument is cut as Assign cuts it, so a text with a zero inside equals the object made from
// it.
bool CPackedString::operator==(std::wstring_view text) const { return Get() == text.substr(0, text.find(L'\0')); }

bool CPackedString::operator==(const CPackedString& other) const { return Get() == other.Get(); }

void PrintTo(const CPackedString& text, std::ostream* out) {
  const std::wstring wide = text.Get();
  // One byte more than the text, for the zero end that PutUtf8 writes and pop_back removes.
  std::string narrow(packed_text::CountUnits(wide).utf8 + 1, '\0');
  packed_text::PutUtf8(wide, narrow.data());
  narrow.pop_back();
  *out << '"' << narrow << '"';
}
