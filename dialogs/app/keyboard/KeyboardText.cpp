/*
 * Holds the keyboard's working text apart from any window and maps key indices to characters. Type
 * and Backspace act on the range between anchor and caret, whichever comes first, and leave both
 * at the point of the edit. A key that breaks a limit changes nothing but the refusal.
 */
#include "dialogs/app/keyboard/KeyboardText.h"

#include <algorithm>

#include "core/locale/Localization.h"

namespace {

// Each string needs kKeyCount characters, with the space last at index 42, the key the dialog
// draws three wide.
const wchar_t* const kLayouts[kLayoutCount] = {
    L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$_,.-@ ",
    L"abcdefghijklmnopqrstuvwxyz0123456789()/:*# ",
    L"!\"#$%&/()='?+*\\|\u20AC\u00F7\u00D7[]\u00DF\u00A4<>,;.:-_\u0142\u0141{}@\u00A7~\u02C7^\u02D8\u00B0 ",
};

bool IsDigitKey(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == L','; }

}  // namespace

wchar_t KeyCharacter(int layout, int key) {
  if (layout < 0 || layout >= kLayoutCount || key < 0 || key >= kKeyCount) return 0;
  return kLayouts[layout][key];
}

std::wstring KeyCaption(int layout, int key) {
  const wchar_t c = KeyCharacter(layout, key);
  if (c == L' ') return L"sp";
  if (c == L'&') return L"&&";
  return std::wstring(1, c);
}

void CKeyboardText::SetLimits(size_t maxLength, bool digitsOnly) {
  m_maxLength = maxLength;
  m_digitsOnly = digitsOnly;
}

void CKeyboardText::SetText(const std::wstring& text) {
  m_text = text;
  m_caret = m_anchor = m_text.size();
  m_refusal.clear();
}

void CKeyboardText::Select(size_t start, size_t end) {
  m_anchor = std::min(start, m_text.size());
  m_caret = std::min(end, m_text.size());
}

bool CKeyboardText::Type(wchar_t c) {
  const size_t from = std::min(m_anchor, m_caret);
  const size_t to = std::max(m_anchor, m_caret);
  if (m_digitsOnly && !IsDigitKey(c)) {
    m_refusal = TranslatedText(0, L"Only a number fits this field.");
    return false;
  }
  // With a limit of 8, a full text without selection gives 8 - 0 + 1 = 9 and is refused; one
  // selected character makes it 8, which fits.
  if (m_maxLength > 0 && m_text.size() - (to - from) + 1 > m_maxLength) {
    m_refusal = TranslatedText(0, L"This field takes at most %d characters.");
    // A translation without "%d" is shown unchanged.
    if (const size_t at = m_refusal.find(L"%d"); at != std::wstring::npos)
      m_refusal.replace(at, 2, std::to_wstring(m_maxLength));
    return false;
  }
  m_text.replace(from, to - from, 1, c);
  m_caret = m_anchor = from + 1;
  m_refusal.clear();
  return true;
}

void CKeyboardText::Backspace() {
  const size_t from = std::min(m_anchor, m_caret);
  const size_t to = std::max(m_anchor, m_caret);
  m_refusal.clear();
  if (from != to) {
    m_text.erase(from, to - from);
  } else if (from > 0) {
    m_text.erase(from - 1, 1);
    m_caret = m_anchor = from - 1;
    return;
  }
  m_caret = m_anchor = from;
}
