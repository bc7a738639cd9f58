#pragma once
// Writes an XML file as text, one element per line indented by tabs, with CR LF
// line ends. Texts and attribute values are escaped. The file is replaced
// atomically when the writer is closed.
#include <string>

#include "core/xml/XmlWriter.h"

class CXmlTextWriter : public CXmlWriter {
 public:
  ~CXmlTextWriter() override;

  bool Open(const std::wstring& file, const std::wstring& rootName) override;
  bool Close() override;
  bool BeginElement(const std::wstring& name) override;
  bool EndElement() override;
  bool SetAttribute(const std::wstring& name, const std::wstring& value) override;
  bool SetText(const std::wstring& text) override;
  bool WriteBinary(const std::wstring& name, const uint8_t* bytes, size_t length) override;

  size_t BytesWritten() const { return m_out.size(); }

 private:
  void Write(const std::wstring& text);
  void WriteEscaped(const std::wstring& text);
  void CloseStartTag();
  void NewLine(size_t tabs);

  std::string m_out;
  bool m_open = false;
  bool m_startTagOpen = false;
  bool m_failed = false;
};
