/*
 * Builds the document in memory: Open creates the root, BeginElement and EndElement move down and
 * up, and attributes and text go to the innermost open element. Nothing is written to disk before
 * Close.
 */
#include "core/xml/XmlDocWriter.h"

CXmlDocWriter::~CXmlDocWriter() {
  if (m_open) Close();
}

bool CXmlDocWriter::Open(const std::wstring& file, const std::wstring& rootName) {
  if (m_open || file.empty() || !m_doc.CreateNew(rootName.c_str())) return false;
  m_fileName = file;
  m_names.clear();
  m_hasChildren.clear();
  m_elements.clear();
  PushLevel(rootName);
  // The root takes a level and a stack entry like any other element, so both lists stay equally
  // long.
  m_elements.push_back(m_doc.GetRoot());
  m_open = true;
  m_failed = false;
  return true;
}

bool CXmlDocWriter::Close() {
  if (!m_open) return false;
  while (Depth() > 0) EndElement();
  // Cleared only after the loop, because EndElement refuses to work once the writer is not open.
  m_open = false;
  // The file is saved even when an element could not be added, but the result is then false.
  return m_doc.Save(m_fileName) && !m_failed;
}

bool CXmlDocWriter::BeginElement(const std::wstring& name) {
  if (!m_open || m_elements.empty()) return false;
  TiXmlElement* element = nullptr;
  if (!m_doc.AddElement(m_elements.back(), name.c_str(), &element)) {
    m_failed = true;
    return false;
  }
  PushLevel(name);
  m_elements.push_back(element);
  return true;
}

bool CXmlDocWriter::EndElement() {
  if (!m_open || !PopLevel()) return false;
  m_doc.EndElement(m_elements.back(), false);
  m_elements.pop_back();
  return true;
}

bool CXmlDocWriter::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (!m_open || m_elements.empty()) return false;
  return m_doc.SetAttribute(m_elements.back(), name.c_str(), CXmlVariant::FromString(value));
}

bool CXmlDocWriter::SetText(const std::wstring& text) {
  if (!m_open || m_elements.empty()) return false;
  TiXmlNode* node = nullptr;
  return m_doc.AddNode(m_elements.back(), CVtxXmlDoc::kTextNode, text.c_str(), &node);
}

bool CXmlDocWriter::WriteBinary(const std::wstring& name, const uint8_t* bytes, size_t length) {
  bool ok = BeginElement(name);
  ok = WriteBinaryBody(bytes, length) && ok;
  return EndElement() && ok;
}
