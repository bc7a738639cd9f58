#include "core/xml/XmlRootReader.h"

#include "core/xml/XmlFileAccess.h"
#include "platform/os/text/text.h"

namespace {

// Collects the text between '<' and '>' of the first tag that is not a
// declaration, comment or document type.
class CRootTagScanner {
 public:
  // False once the scan is over (tag found or too long).
  bool Feed(const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      char c = data[i];
      if (!m_inTag) {
        if (c == '<') m_inTag = true;
        continue;
      }
      if (c == '<') continue;
      if (c == '>') {
        m_inTag = false;
        if (!m_tag.empty() && m_tag[0] != '?' && m_tag[0] != '!') {
          m_found = true;
          return false;
        }
        m_tag.clear();
        continue;
      }
      // Only the first character of a declaration or comment decides; a long
      // comment must not end the scan.
      if (!m_tag.empty() && (m_tag[0] == '?' || m_tag[0] == '!')) continue;
      if (m_tag.size() >= CXmlRootReader::kBufferSize - 1) {
        m_overflow = true;
        return false;
      }
      m_tag += c;
    }
    return true;
  }

  bool Found() const { return m_found && !m_overflow; }
  std::string Name() const { return m_tag.substr(0, m_tag.find_first_of(" \t\r\n/")); }

 private:
  std::string m_tag;
  bool m_inTag = false;
  bool m_found = false;
  bool m_overflow = false;
};

bool DecodeStrictUtf8(const std::string& bytes, std::wstring& text) {
  text = plat::Utf8ToWide(bytes);
  bool hadReplacement = bytes.find("\xEF\xBF\xBD") != std::string::npos;
  return hadReplacement || text.find(plat::kReplacementChar) == std::wstring::npos;
}

}  // namespace

bool CXmlRootReader::ReadRootName(const std::wstring& path, std::wstring& name) {
  name.clear();
  CRootTagScanner scanner;
  if (!xmlfile::ReadInPieces(path, kBufferSize, [&](const char* d, size_t n) { return scanner.Feed(d, n); }))
    return false;
  if (!scanner.Found()) return false;
  std::wstring decoded;
  if (!DecodeStrictUtf8(scanner.Name(), decoded) || decoded.empty()) return false;
  name = decoded;
  return true;
}
