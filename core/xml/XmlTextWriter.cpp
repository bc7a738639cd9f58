/*
 * Builds the whole XML text in memory as UTF-8 and hands it to the file layer only on Close. A
 * start tag stays open after BeginElement so that attributes can follow; a text, a child or the
 * end tag closes it. The order within an element is therefore attributes, then text, then
 * children, and an attribute or text that comes too late is refused with false.
 */
#include "core/xml/XmlTextWriter.h"

#include "core/xml/XmlFileAccess.h"
#include "platform/os/text/text.h"

CXmlTextWriter::~CXmlTextWriter() {
  // Saves a file that was left open, but a failure is lost here; call Close to learn of it.
  if (m_open) Close();
}

bool CXmlTextWriter::Open(const std::wstring& file, const std::wstring& rootName) {
  if (m_open || file.empty() || rootName.empty()) return false;
  m_fileName = file;
  m_out.clear();
  m_names.clear();
  m_hasChildren.clear();
  m_startTagOpen = false;
  m_failed = false;
  m_open = true;
  Write(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  return BeginElement(rootName);
}

bool CXmlTextWriter::Close() {
  if (!m_open) return false;
  while (Depth() > 0) EndElement();
  // Cleared only after the loop, because EndElement refuses to work once the writer is closed.
  m_open = false;
  if (!m_failed && !xmlfile::ReplaceFile(m_fileName, m_out)) m_failed = true;
  return !m_failed;
}

void CXmlTextWriter::Write(const std::wstring& text) { m_out += plat::WideToUtf8(text); }

void CXmlTextWriter::WriteEscaped(const std::wstring& text) {
  std::wstring escaped;
  escaped.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      case L'"': escaped += L"&quot;"; break;
      case L'\'': escaped += L"&apos;"; break;
      default: escaped += c;
    }
  }
  Write(escaped);
}

void CXmlTextWriter::CloseStartTag() {
  if (!m_startTagOpen) return;
  Write(L">");
  m_startTagOpen = false;
}

void CXmlTextWriter::NewLine(size_t tabs) {
  Write(L"\r\n");
  Write(std::wstring(tabs, L'\t'));
}

bool CXmlTextWriter::BeginElement(const std::wstring& name) {
  if (!m_open || name.empty()) return false;
  PushLevel(name);
  CloseStartTag();
  // The level is already pushed, so the root gets 0 tabs and its child 1.
  NewLine(Depth() - 1);
  Write(L"<" + name);
  m_startTagOpen = true;
  return true;
}

bool CXmlTextWriter::EndElement() {
  if (!m_open || !PopLevel()) return false;
  CloseStartTag();
  // Without children the end tag follows directly, so no line break or tab joins the element's
  // text.
  if (m_lastHadChildren) NewLine(Depth());
  Write(L"</" + m_lastName + L">");
  return true;
}

bool CXmlTextWriter::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (!m_startTagOpen || name.empty()) return false;
  Write(L" " + name + L"=\"");
  WriteEscaped(value);
  Write(L"\"");
  return true;
}

bool CXmlTextWriter::SetText(const std::wstring& text) {
  if (!m_startTagOpen) return false;
  CloseStartTag();
  WriteEscaped(text);
  return true;
}

bool CXmlTextWriter::WriteBinary(const std::wstring& name, const uint8_t* bytes, size_t length) {
  bool ok = BeginElement(name);
  ok = WriteBinaryBody(bytes, length) && ok;
  return EndElement() && ok;
}
