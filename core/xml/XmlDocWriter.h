/*
 * Open elements form a stack over one in-memory document, so calls must nest between Open and
 * Close.
 */
#pragma once
// Builds an XML document element by element and saves it when closed.
#include <vector>

#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlWriter.h"

class CXmlDocWriter : public CXmlWriter {
 public:
  ~CXmlDocWriter() override;

  bool Open(const std::wstring& file, const std::wstring& rootName) override;
  bool Close() override;
  bool BeginElement(const std::wstring& name) override;
  bool EndElement() override;
  bool SetAttribute(const std::wstring& name, const std::wstring& value) override;
  bool SetText(const std::wstring& text) override;
  bool WriteBinary(const std::wstring& name, const uint8_t* bytes, size_t length) override;

  CVtxXmlDoc& Document() { return m_doc; }

 private:
  CVtxXmlDoc m_doc;
  // From the root to the innermost open element; the nodes belong to m_doc.
  std::vector<TiXmlElement*> m_elements;
  bool m_open = false;
  // Remembers a failed BeginElement for Close's result.
  bool m_failed = false;
};
