/*
 * Edits a text held as a flat list of lines, in which a title followed by a line of dashes opens a
 * section. Nothing is indexed: lookups and changes search the lines again through Section, so
 * positions hold only until the next insertion or removal. Normalise brings loaded text into the
 * shape the title search needs. Set and SetAll create a missing section at the end.
 */
#include "drivers/marlo/text/EwUserText.h"

#include <cwctype>

namespace {

std::wstring Upper(const std::wstring& text) {
  std::wstring out = text;
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

std::wstring Trim(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

bool IsDashes(const std::wstring& line) { return line.rfind(L"----------", 0) == 0; }

// Matches the start of the line without regard to case, so the key "TP LatLon" also finds "TP
// LatLong:".
bool HasKey(const std::wstring& line, const std::wstring& key) { return Upper(line).rfind(Upper(key), 0) == 0; }

std::wstring Value(const std::wstring& line) {
  // Splits at the first colon, so further colons stay in the value.
  const size_t colon = line.find(L':');
  return colon == std::wstring::npos ? std::wstring() : Trim(line.substr(colon + 1));
}

}  // namespace

void CEwUserText::Normalise() {
  std::vector<std::wstring> kept;
  for (const std::wstring& line : m_lines)
    if (!Trim(line).empty()) kept.push_back(Trim(line));
  m_lines.clear();
  for (size_t j = 0; j < kept.size(); ++j) {
    // Puts an empty line before a title and, below, one after its dashes. The indexes exempt the
    // head of the text: a title at 1 with dashes at 2 gets no line before it, but one after.
    if (j + 1 < kept.size() && IsDashes(kept[j + 1]) && j + 1 >= 3) m_lines.emplace_back();
    m_lines.push_back(kept[j]);
    if (IsDashes(kept[j]) && j >= 2) m_lines.emplace_back();
  }
}

bool CEwUserText::IsTitle(size_t i) const {
  // A line with a colon is an entry, so it does not become a title even when dashes follow it.
  return i + 1 < m_lines.size() && m_lines[i].find(L':') == std::wstring::npos && !IsDashes(m_lines[i]) &&
         IsDashes(m_lines[i + 1]);
}

bool CEwUserText::Section(const std::wstring& title, size_t& begin, size_t& end) const {
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (!IsTitle(i) || Upper(Trim(m_lines[i])) != Upper(title)) continue;
    // Skips the title and its dashes. The end is exclusive: the next title or the end of the text.
    // Without a match both outputs stay unchanged.
    begin = i + 2;
    end = begin;
    while (end < m_lines.size() && !IsTitle(end)) ++end;
    return true;
  }
  return false;
}

// No value means that the section or key is missing; an empty string means that the line is there
// without a value.
std::optional<std::wstring> CEwUserText::Get(const std::wstring& section, const std::wstring& key) const {
  size_t begin = 0, end = 0;
  if (!Section(section, begin, end)) return std::nullopt;
  for (size_t i = begin; i < end; ++i)
    if (HasKey(m_lines[i], key)) return Value(m_lines[i]);
  return std::nullopt;
}

std::vector<std::wstring> CEwUserText::GetAll(const std::wstring& section, const std::wstring& key) const {
  std::vector<std::wstring> values;
  size_t begin = 0, end = 0;
  if (Section(section, begin, end))
    for (size_t i = begin; i < end; ++i)
      if (HasKey(m_lines[i], key)) values.push_back(Value(m_lines[i]));
  return values;
}

size_t CEwUserText::Count(const std::wstring& section, const std::wstring& key) const {
  return GetAll(section, key).size();
}

std::wstring CEwUserText::EntryLine(const CEwUserKey& key, const std::wstring& value) {
  std::wstring line = std::wstring(key.key).substr(0, key.width);
  line.resize(key.width, L' ');
  line += L':';
  // "Pilot Name" plus the colon makes 11 characters; with column 16, five spaces follow before the
  // value.
  if (line.size() < key.column) line.resize(key.column, L' ');
  return line + (key.limit ? value.substr(0, key.limit) : value);
}

size_t CEwUserText::AddSection(const std::wstring& title) {
  m_lines.push_back(title);
  m_lines.push_back(std::wstring(20, L'-'));
  // The index behind the dashes, which serves callers as both begin and end of the still empty
  // section.
  return m_lines.size();
}

void CEwUserText::Set(const std::wstring& section, const CEwUserKey& key, const std::wstring& value) {
  size_t begin = 0, end = 0;
  if (!Section(section, begin, end)) begin = end = AddSection(section);
  const std::wstring line = EntryLine(key, value);
  for (size_t i = begin; i < end; ++i)
    if (HasKey(m_lines[i], key.key)) {
      // Replaces the whole line, in its place. Only the first line with the key is changed.
      m_lines[i] = line;
      return;
    }
  // Before the section's last line: the empty line that ends it.
  const size_t at = end > begin && Trim(m_lines[end - 1]).empty() ? end - 1 : end;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void CEwUserText::SetAll(const std::wstring& section, const CEwUserKey& key, const std::vector<std::wstring>& values,
                         const std::wstring& beforeKey) {
  size_t begin = 0, end = 0;
  if (!Section(section, begin, end)) begin = end = AddSection(section);
  size_t at = std::wstring::npos;
  // Removes the old lines with this key and remembers where the first one stood. After an erase
  // the next line has moved to i, so i stays and end shrinks.
  for (size_t i = begin; i < end;) {
    if (!HasKey(m_lines[i], key.key)) {
      ++i;
      continue;
    }
    if (at == std::wstring::npos) at = i;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    --end;
  }
  // With no old line to replace, the new ones go before the first beforeKey line, or else before
  // the empty line that closes the section.
  if (at == std::wstring::npos) {
    at = end > begin && Trim(m_lines[end - 1]).empty() ? end - 1 : end;
    for (size_t i = begin; i < end; ++i)
      if (HasKey(m_lines[i], beforeKey)) {
        at = i;
        break;
      }
  }
  std::vector<std::wstring> lines;
  for (const std::wstring& value : values) lines.push_back(EntryLine(key, value));
  // The position is still valid, because lines were erased only at or behind it.
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
}
