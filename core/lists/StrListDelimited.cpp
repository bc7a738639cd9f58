/*
 * Splits delimited text into fields and joins the list back into such text. Both directions share
 * IsBlank, the quote and the separator, so a string that splitting would break up is written in
 * quotes. The keepSpaces flag should therefore be the same for writing and reading.
 */
#include <cwctype>

#include "core/lists/StrList.h"

namespace {

bool IsWhite(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

std::wstring Trimmed(const std::wstring& text, size_t start, size_t end) {
  while (start < end && IsWhite(text[start])) ++start;
  while (end > start && IsWhite(text[end - 1])) --end;
  return text.substr(start, end - start);
}

}  // namespace

std::wstring QuoteText(const std::wstring& text, wchar_t quote) {
  std::wstring out(1, quote);
  for (wchar_t c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

// Blanks end unquoted fields: every control character, and spaces too unless
// spaces belong to the fields.
bool CStrList::IsBlank(wchar_t c, bool keepSpaces) const {
  // The unsigned cast keeps negative values of a signed wchar_t from counting as blanks.
  return static_cast<uint32_t>(c) <= (keepSpaces ? 31u : 32u);
}

void CStrList::StoreField(int index, std::wstring field) {
  if (index < GetSize())
    m_strings[static_cast<size_t>(index)] = std::move(field);
  else
    Add(field, nullptr);
}

int CStrList::SetDelimitedText(const std::wstring& text, bool keepSpaces, int sizeHint) {
  // A nonzero hint keeps the existing entries and overwrites them from index 0: with hint 5 on an
  // empty list, "a,b" returns 2 but leaves 5 entries. This suits unsorted lists, as overwriting
  // does not sort.
  if (sizeHint == 0)
    RemoveAll();
  else if (GetSize() < sizeHint)
    SetSize(sizeHint);
  const size_t n = text.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && IsBlank(text[i], keepSpaces)) ++i;
  };
  int count = 0;
  skipBlanks();
  while (i < n) {
    if (keepSpaces) {
      // Kept spaces are no blanks, so those before an opening quote are passed over here;
      // otherwise the quote would count as plain text and a separator inside it would split the
      // field.
      size_t j = i;
      while (j < n && text[j] == L' ') ++j;
      if (j < n && text[j] == m_quote) i = j;
    }
    std::wstring field;
    if (text[i] == m_quote) {
      for (++i; i < n; ++i) {
        if (text[i] == m_quote) {
          // A doubled quote stands for one: "a""b" gives a"b. Without a closing quote the field
          // runs to the end of the text.
          if (i + 1 < n && text[i + 1] == m_quote) {
            field += m_quote;
            ++i;
            continue;
          }
          ++i;  // past the closing quote
          break;
        }
        field += text[i];
      }
    } else {
      size_t start = i;
      while (i < n && !IsBlank(text[i], keepSpaces) && text[i] != m_separator) ++i;
      field = Trimmed(text, start, i);
    }
    StoreField(count++, std::move(field));
    skipBlanks();
    // Takes one separator at most; one at the end of the text adds no field.
    if (i < n && text[i] == m_separator) {
      ++i;
      skipBlanks();
    }
  }
  return count;
}

bool CStrList::NeedsQuotes(const std::wstring& text, bool keepSpaces) const {
  if (!m_quoteOnlyWhenNeeded) return true;
  for (wchar_t c : text)
    if (IsBlank(c, keepSpaces) || c == m_quote || c == m_separator) return true;
  return false;
}

std::wstring CStrList::GetDelimitedText(bool keepSpaces, const wchar_t* separator) const {
  const std::wstring sep = separator ? std::wstring(separator) : std::wstring(1, m_separator);
  // Joined normally, a single empty string would look like an empty list; a pair of quotes reads
  // back as one empty field.
  if (GetSize() == 1 && m_strings[0].empty()) return std::wstring(2, m_quote);
  std::wstring out;
  for (const std::wstring& s : m_strings) {
    out += NeedsQuotes(s, keepSpaces) ? QuoteText(s, m_quote) : s;
    out += sep;
  }
  if (!out.empty()) out.erase(out.size() - sep.size());
  return out;
}
