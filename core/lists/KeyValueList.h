#pragma once
// key=value pairs: the parameter texts between the programs and the driver
// libraries ("intf=COM1:;param=19200", or one pair per line).
#include <string>

#include "core/lists/StrList.h"

class CKeyValueList {
 public:
  explicit CKeyValueList(const wchar_t* text = nullptr);

  // Replaces every pair by those of the text; pairs are separated by ';' or
  // line breaks and may be quoted as a whole.
  void Parse(const std::wstring& text);
  std::wstring Format(bool multiLine) const;
  // Keys compare ignoring case; lookups find the first of duplicate keys.
  int Find(const std::wstring& key) const;
  std::wstring Get(const std::wstring& key, const std::wstring& def) const;
  void Set(const std::wstring& key, const std::wstring& value);
  int GetCount() const { return m_keys.GetSize(); }
  std::wstring GetKey(int index) const { return m_keys.GetAtOrEmpty(index); }
  std::wstring GetValue(int index) const { return m_values.GetAtOrEmpty(index); }
  void Clear();

 private:
  CStrList m_keys;
  CStrList m_values;
};
