#pragma once
// One wide text in a heap block of its exact size: a byte saying the form,
// then the text in UTF-8, or in UTF-16 when that is shorter, ended by a zero
// unit; the empty text holds no block. For the short texts that large
// collections keep one of per element (airspace names): a std::wstring costs
// its owner 32 bytes and 4 a character beside it. The text is decoded on
// each Get. A text is cut at a zero character, as a C string would be.
#include <iosfwd>
#include <string>
#include <string_view>

class CPackedString {
 public:
  CPackedString() = default;
  explicit CPackedString(std::wstring_view text) { Assign(text); }
  ~CPackedString();
  CPackedString(const CPackedString& other);
  CPackedString& operator=(const CPackedString& other);
  CPackedString(CPackedString&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
  CPackedString& operator=(CPackedString&& other) noexcept;
  CPackedString& operator=(std::wstring_view text) {
    Assign(text);
    return *this;
  }

  std::wstring Get() const;
  bool empty() const { return m_block == nullptr; }
  bool operator==(std::wstring_view text) const;
  bool operator==(const CPackedString& other) const;

 private:
  // Keeps the old text when there is no memory for the new one.
  void Assign(std::wstring_view text);

  char* m_block = nullptr;
};

// The text in UTF-8, for test messages.
void PrintTo(const CPackedString& text, std::ostream* out);
