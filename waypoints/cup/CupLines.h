#pragma once
// Lines of a CUP text: cut at LF (a CR before it dropped, a byte-order mark
// skipped), each decoded as UTF-8 when it is valid UTF-8, else code page 1252.
#include <cstdint>
#include <string>
#include <string_view>

class CCupLineCutter {
 public:
  explicit CCupLineCutter(std::string_view text) : m_text(text) {
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_text.remove_prefix(3);
  }
  bool Next(std::string_view& line) {
    if (m_pos >= m_text.size()) return false;
    size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos) end = m_text.size();
    line = m_text.substr(m_pos, end - m_pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_pos = end + 1;
    ++m_number;
    return true;
  }
  int32_t LineNumber() const { return m_number; }

 private:
  std::string_view m_text;
  size_t m_pos = 0;
  int32_t m_number = 0;
};

void DecodeCupLine(std::string_view bytes, std::wstring& out);

// The line that ends the waypoints: "-RELATED TASKS-" in any letter case.
bool IsRelatedTasksLine(std::wstring_view line);
