#pragma once
// The on-screen keyboard's text: the three key layouts (capitals, small
// letters, signs and accented letters), and the edit of the working text with
// its caret and selection, limited by the target field (a maximum length,
// digits only). A key that does not fit is refused with the reason the
// keyboard shows.
#include <cstdint>
#include <string>

inline constexpr int kKeyCount = 43;
inline constexpr int kLayoutCount = 3;

// The character of key i (0 .. 42) in a layout (0 .. 2).
wchar_t KeyCharacter(int layout, int key);
// What the key shows: the space as "sp", an ampersand doubled (a button text).
std::wstring KeyCaption(int layout, int key);

class CKeyboardText {
 public:
  // The field's limits: 0 for no maximum length.
  void SetLimits(size_t maxLength, bool digitsOnly);
  void SetText(const std::wstring& text);  // caret at the end, nothing selected
  void Select(size_t start, size_t end);   // clipped to the text
  // Replaces the selection (or inserts at the caret); false with the reason when it does not fit.
  bool Type(wchar_t c);
  // The selection, else the character before the caret.
  void Backspace();

  const std::wstring& Text() const { return m_text; }
  size_t Caret() const { return m_caret; }
  // The selection's other end (the caret when nothing is selected).
  size_t Anchor() const { return m_anchor; }
  // Why the last key was refused; empty after one that fitted.
  const std::wstring& Refusal() const { return m_refusal; }

 private:
  std::wstring m_text;
  size_t m_caret = 0;
  size_t m_anchor = 0;  // the selection's other end
  size_t m_maxLength = 0;
  bool m_digitsOnly = false;
  std::wstring m_refusal;
};
