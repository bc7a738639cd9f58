/*
 * Adds typed writes and level bookkeeping to the element calls that a derived writer supplies.
 * Numbers and booleans pass through a variant, so they take the same text form as other stored
 * values. Names and child flags are parallel stacks, pushed and popped together.
 */
#include "core/xml/XmlWriter.h"

#include "core/xml/XmlBinaryText.h"
#include "core/xml/XmlValueText.h"

bool CXmlWriter::WriteTextElement(const std::wstring& name, const std::wstring& text) {
  bool ok = BeginElement(name);
  ok = SetText(text) && ok;
  return EndElement() && ok;
}

static std::wstring ToText(const CXmlVariant& value) {
  std::wstring text;
  XmlValueToText(value, text);
  return text;
}

bool CXmlWriter::WriteIntElement(const std::wstring& name, int32_t value) {
  return WriteTextElement(name, ToText(CXmlVariant::FromInt(value)));
}

bool CXmlWriter::WriteDoubleElement(const std::wstring& name, double value) {
  return WriteTextElement(name, ToText(CXmlVariant::FromDouble(value)));
}

bool CXmlWriter::WriteBoolElement(const std::wstring& name, bool value) {
  return WriteTextElement(name, ToText(CXmlVariant::FromBool(value)));
}

bool CXmlWriter::SetIntAttribute(const std::wstring& name, int32_t value) {
  return SetAttribute(name, ToText(CXmlVariant::FromInt(value)));
}

void CXmlWriter::PushLevel(const std::wstring& name) {
  // Only the direct parent needs the mark; its own parent got one when it was pushed.
  if (!m_hasChildren.empty()) m_hasChildren.back() = 1;
  m_names.push_back(name);
  m_hasChildren.push_back(0);
}

bool CXmlWriter::PopLevel() {
  if (m_names.empty()) return false;
  // Kept past the pop, because the end tag still needs the closed element's name and child flag.
  m_lastName = m_names.back();
  m_lastHadChildren = m_hasChildren.back() != 0;
  m_names.pop_back();
  m_hasChildren.pop_back();
  return true;
}

bool CXmlWriter::WriteBinaryBody(const uint8_t* bytes, size_t length) {
  // Both attributes must come before SetText, which closes the start tag.
  bool ok = SetAttribute(L"xmlns:dt", L"urn:schemas-microsoft-com:datatypes");
  ok = SetAttribute(L"dt:dt", L"bin.base64") && ok;
  return SetText(XmlBinaryToText(bytes, length)) && ok;
}
