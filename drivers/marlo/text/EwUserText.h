#pragma once
// The microRecorder's user text "EW-USER.TXT": titled sections of
// "key : value" lines. A title is a line without ':' followed by a line of
// dashes; a section runs to the next title. Keys are found as upper-cased
// prefixes of the upper-cased lines.
#include <optional>
#include <string>
#include <vector>

struct CEwUserKey {
  const wchar_t* key;
  size_t width;   // the key cut or padded to it
  size_t column;  // where the value starts
  size_t limit;   // 0: no limit
};

class CEwUserText {
 public:
  std::vector<std::wstring>& Lines() { return m_lines; }
  const std::vector<std::wstring>& Lines() const { return m_lines; }

  // Empty lines dropped and the rest trimmed; then an empty line after each
  // line of dashes from the third line on and before its title from the
  // fourth line on.
  void Normalise();
  // The value of the first line of the section that starts with the key.
  std::optional<std::wstring> Get(const std::wstring& section, const std::wstring& key) const;
  // Every value of the key's lines in the section, in order.
  std::vector<std::wstring> GetAll(const std::wstring& section, const std::wstring& key) const;
  // Replaces the key's line in place, or adds it before the section's last
  // line; a missing section is appended with its line of dashes.
  void Set(const std::wstring& section, const CEwUserKey& key, const std::wstring& value);
  // The key's lines of the section replaced by these values, at the place of
  // the first old one (before the line of beforeKey, else at the section's
  // end, when there was none).
  void SetAll(const std::wstring& section, const CEwUserKey& key, const std::vector<std::wstring>& values,
              const std::wstring& beforeKey);
  // The number of the key's lines in the section.
  size_t Count(const std::wstring& section, const std::wstring& key) const;

  static std::wstring EntryLine(const CEwUserKey& key, const std::wstring& value);

 private:
  // [first line after the dashes, next title); false without the section.
  bool Section(const std::wstring& title, size_t& begin, size_t& end) const;
  bool IsTitle(size_t i) const;
  size_t AddSection(const std::wstring& title);

  std::vector<std::wstring> m_lines;
};
