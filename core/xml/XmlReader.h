#pragma once
// Readers over an XML document positioned on a current element: the task
// model reads its fields through one.
#include <memory>
#include <string>

#include "core/xml/VtxXmlDoc.h"

class CXmlReader {
 public:
  virtual ~CXmlReader() = default;

  CVtxXmlDoc* GetDocument() const { return m_doc; }
  void SetDocument(CVtxXmlDoc* doc) { m_doc = doc; }
  TiXmlElement* GetElement() const { return m_element; }
  void SetElement(TiXmlElement* element) { m_element = element; }

 protected:
  CVtxXmlDoc* m_doc = nullptr;
  TiXmlElement* m_element = nullptr;
};

// Owns its document and loads it from a file.
class CXmlDocReader : public CXmlReader {
 public:
  // Loads the file and positions the reader on its root; false when it does not load.
  virtual bool Open(const std::wstring& path, std::wstring& rootName);

 private:
  std::unique_ptr<CVtxXmlDoc> m_ownDoc;
};
