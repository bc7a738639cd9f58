/*
 * Keeps each pair in two parallel lists, key and value sharing one index. Both lists are unsorted
 * and accept duplicates, so Add appends to each and the indices stay in step.
 */
#include "core/lists/KeyValueList.h"

#include "core/io/PathText.h"

CKeyValueList::CKeyValueList(const wchar_t* text)
    : m_keys(true, kDupAccept, L'"', L';', true), m_values(true, kDupAccept, L'"', L';', true) {
  // A std::wstring can't be built from null, so null leaves the list empty.
  if (text) Parse(text);
}

void CKeyValueList::Clear() {
  m_keys.RemoveAll();
  m_values.RemoveAll();
}

void CKeyValueList::Parse(const std::wstring& text) {
  Clear();
  CStrList fields(true, kDupAccept, L'"', L';', true);
  int count = fields.SetDelimitedText(text, true);
  for (int i = 0; i < count; ++i) {
    const std::wstring& field = fields.GetAt(i);
    size_t eq = field.find(L'=');
    // The first '=' splits: "a=b=c" gives key "a" and value "b=c". A field without one becomes a
    // key with an empty value.
    std::wstring key = eq == std::wstring::npos ? field : field.substr(0, eq);
    std::wstring value = eq == std::wstring::npos ? std::wstring() : field.substr(eq + 1);
    TrimString(key);
    TrimString(value);
    m_keys.Add(key);
    m_values.Add(value);
  }
}

std::wstring CKeyValueList::Format(bool multiLine) const {
  CStrList pairs(true, kDupAccept, L'"', L';', true);
  // A pair containing ';' gets quoted as a whole, so Parse reads it back as one field.
  for (int i = 0; i < GetCount(); ++i) pairs.Add(m_keys.GetAt(i) + L"=" + m_values.GetAt(i));
  return pairs.GetDelimitedText(true, multiLine ? L"\r\n" : L";");
}

int CKeyValueList::Find(const std::wstring& key) const { return m_keys.FindNoCase(key); }

std::wstring CKeyValueList::Get(const std::wstring& key, const std::wstring& def) const {
  int i = Find(key);
  return i < 0 ? def : m_values.GetAt(i);
}

void CKeyValueList::Set(const std::wstring& key, const std::wstring& value) {
  int i = Find(key);
  if (i < 0) {
    m_keys.Add(key);
    m_values.Add(value);
  } else {
    m_values.SetAt(i, value);
  }
}
