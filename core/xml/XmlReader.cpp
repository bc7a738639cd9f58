/*
 * Loads into one document kept between calls; element and name are fetched even when loading
 * fails.
 */
#include "core/xml/XmlReader.h"

bool CXmlDocReader::Open(const std::wstring& path, std::wstring& rootName) {
  if (!m_ownDoc) m_ownDoc = std::make_unique<CVtxXmlDoc>();
  m_doc = m_ownDoc.get();
  bool ok = m_doc->LoadFromString(path, 0);
  m_element = m_doc->GetRoot();
  m_doc->GetRootName(rootName);
  return ok;
}
