#pragma once
// Writer interface for XML files built element by element, with typed writes
// in the plain number forms of locale 1033.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CXmlWriter {
 public:
  virtual ~CXmlWriter() = default;

  virtual bool Open(const std::wstring& file, const std::wstring& rootName) = 0;
  // Closes every open element and finishes the file; false when anything failed.
  virtual bool Close() = 0;
  virtual bool BeginElement(const std::wstring& name) = 0;
  virtual bool EndElement() = 0;
  virtual bool SetAttribute(const std::wstring& name, const std::wstring& value) = 0;
  virtual bool SetText(const std::wstring& text) = 0;
  virtual bool WriteBinary(const std::wstring& name, const uint8_t* bytes, size_t length) = 0;

  bool WriteTextElement(const std::wstring& name, const std::wstring& text);
  bool WriteIntElement(const std::wstring& name, int32_t value);
  bool WriteDoubleElement(const std::wstring& name, double value);
  bool WriteBoolElement(const std::wstring& name, bool value);
  bool SetIntAttribute(const std::wstring& name, int32_t value);

 protected:
  // Pushes a level, marking the enclosing one as having children.
  void PushLevel(const std::wstring& name);
  // Pops a level into the last-closed name and flag; false when none is open.
  bool PopLevel();
  size_t Depth() const { return m_names.size(); }
  // Attributes of the binary form, then its base64 text.
  bool WriteBinaryBody(const uint8_t* bytes, size_t length);

  std::wstring m_fileName;
  std::vector<std::wstring> m_names;
  std::vector<uint8_t> m_hasChildren;
  std::wstring m_lastName;
  bool m_lastHadChildren = false;
};
