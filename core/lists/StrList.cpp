/*
 * Stores the strings and, while objects are enabled, a parallel vector with one object pointer per
 * string; every change of length has to be made to both. In a sorted list Find is a binary search
 * that also yields the insertion point, and Add and AddCount rely on it. The methods that take an
 * index don't check or restore the order, so on a sorted list the caller must keep it. Owned
 * objects are deleted in RemoveAll; overwriting or erasing an entry just drops its pointer.
 */
#include "core/lists/StrList.h"

#include <cwctype>

CStrList::CStrList(bool unsorted, int duplicateMode, wchar_t quote, wchar_t separator, bool quoteOnlyWhenNeeded)
    : m_unsorted(unsorted),
      m_duplicateMode(duplicateMode),
      m_quoteOnlyWhenNeeded(quoteOnlyWhenNeeded),
      m_quote(quote),
      m_separator(separator) {
  m_converter.SetUserLocale();
  m_locale = m_converter.GetLocale();
}

CStrList::~CStrList() {
  RemoveAll();
  CloseRead();
}

void CStrList::SetLocale(uint32_t lcid) {
  m_locale = lcid;
  m_converter.SetLocale(lcid);
}

void CStrList::RemoveAll() {
  if (m_ownsObjects)
    for (CListObject* object : m_objects) delete object;
  m_strings.clear();
  m_objects.clear();
}

// Compares by character code, case included. When the text is absent, index is where it has to be
// inserted; an unsorted list returns false and leaves index alone. With duplicates accepted,
// searching "b" in a, b, b, c hits 1, goes on left, finds "a" at 0 and ends with index 1, the
// first "b".
bool CStrList::Find(const std::wstring& text, int& index) const {
  if (m_unsorted) return false;
  int low = 0, high = GetSize() - 1;
  bool found = false;
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = m_strings[static_cast<size_t>(mid)].compare(text);
    if (c < 0) {
      low = mid + 1;
      continue;
    }
    if (c == 0) {
      found = true;
      // Without accepted duplicates one hit is enough, so the search stops at it.
      if (m_duplicateMode != kDupAccept) {
        low = mid;
        break;
      }
    }
    high = mid - 1;  // keep looking left so that duplicates go before the first equal one
  }
  index = low;
  return found;
}

int CStrList::Add(const std::wstring& text, CListObject* object) {
  if (m_unsorted) {
    InsertAt(GetSize(), text, object);
    return GetSize() - 1;
  }
  int index = 0;
  bool found = Find(text, index);
  // In the other two duplicate modes an existing text is not added again: its index is returned,
  // and the object passed in is not stored.
  if (!found || m_duplicateMode == kDupAccept) InsertAt(index, text, object);
  return index;
}

int CStrList::FindNoCase(const std::wstring& text) const {
  for (int i = 0; i < GetSize(); ++i) {
    const std::wstring& s = m_strings[static_cast<size_t>(i)];
    if (s.size() != text.size()) continue;
    bool equal = true;
    for (size_t k = 0; k < s.size() && equal; ++k)
      equal = std::towlower(static_cast<wint_t>(s[k])) == std::towlower(static_cast<wint_t>(text[k]));
    if (equal) return i;
  }
  return -1;
}

int CStrList::AddCount(const std::wstring& text) {
  if (m_unsorted) return -1;
  int index = 0;
  if (!Find(text, index)) InsertAt(index, text, nullptr);
  // The slot holds the number itself, not a pointer: null reads as 0, so a new text starts at 1.
  // Such a list must not own its objects, or RemoveAll would delete these numbers as pointers.
  if (m_objectsEnabled) SetObject(index, reinterpret_cast<CListObject*>(GetCountAt(index) + 1));
  return index;
}

std::wstring CStrList::GetAtOrEmpty(int index, int count) const {
  if (count < 0) count = GetSize();
  if (index < 0 || index >= count || index >= GetSize()) return {};
  return m_strings[static_cast<size_t>(index)];
}

void CStrList::SetAt(int index, const std::wstring& text, CListObject* object) {
  m_strings[static_cast<size_t>(index)] = text;
  if (m_objectsEnabled) m_objects[static_cast<size_t>(index)] = object;
}

void CStrList::SetAtGrow(int index, const std::wstring& text, CListObject* object) {
  // Index 5 in a list of 2 grows it to 6; entries 2 to 4 become empty strings with null objects.
  if (index >= GetSize()) SetSize(index + 1);
  SetAt(index, text, object);
}

// With count above 1 every copy gets the same object pointer, so an owning list may take an object
// only with a count of 1.
void CStrList::InsertAt(int index, const std::wstring& text, CListObject* object, int count) {
  if (count <= 0) return;
  m_strings.insert(m_strings.begin() + index, static_cast<size_t>(count), text);
  if (m_objectsEnabled) m_objects.insert(m_objects.begin() + index, static_cast<size_t>(count), object);
}

void CStrList::InsertEmpty(int index, int count) { InsertAt(index, std::wstring(), nullptr, count); }

// Copies the object pointers, not the objects, so at most one of the two lists may own them. The
// other list must not be this one, because vector::insert can't take a range from its own vector.
void CStrList::InsertList(int index, const CStrList& other) {
  m_strings.insert(m_strings.begin() + index, other.m_strings.begin(), other.m_strings.end());
  if (!m_objectsEnabled) return;
  for (int i = 0; i < other.GetSize(); ++i) m_objects.insert(m_objects.begin() + index + i, other.GetObject(i));
}

void CStrList::RemoveAt(int index, int count) {
  if (count <= 0) return;
  m_strings.erase(m_strings.begin() + index, m_strings.begin() + index + count);
  if (m_objectsEnabled) m_objects.erase(m_objects.begin() + index, m_objects.begin() + index + count);
}

int CStrList::Append(const CStrList& other) {
  int old = GetSize();
  InsertList(old, other);
  return old;
}

void CStrList::CopyFrom(const CStrList& other) {
  // Copying a list to itself would clear the source first.
  if (this == &other) return;
  m_strings.clear();
  m_objects.clear();
  InsertList(0, other);
}

void CStrList::SetSize(int count, int growBy) {
  if (count < 0) count = 0;
  if (growBy > 0 && static_cast<size_t>(count) > m_strings.capacity()) m_strings.reserve(size_t(count) + size_t(growBy));
  m_strings.resize(static_cast<size_t>(count));
  if (m_objectsEnabled) m_objects.resize(static_cast<size_t>(count), nullptr);
}

void CStrList::FreeExtra() {
  m_strings.shrink_to_fit();
  m_objects.shrink_to_fit();
}

CListObject* CStrList::GetObject(int index) const {
  if (!m_objectsEnabled || index < 0 || static_cast<size_t>(index) >= m_objects.size()) return nullptr;
  return m_objects[static_cast<size_t>(index)];
}

void CStrList::SetObject(int index, CListObject* object) {
  if (m_objectsEnabled) m_objects[static_cast<size_t>(index)] = object;
}

void CStrList::MakeUpperAt(int index, int count) {
  if (count < 0) count = GetSize();
  if (index < 0 || index >= count || index >= GetSize()) return;
  for (wchar_t& c : m_strings[static_cast<size_t>(index)]) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

bool CStrList::EnableObjects(bool enable) {
  bool previous = m_objectsEnabled;
  m_objectsEnabled = enable;
  // Adds null slots for strings stored while objects were off; existing slots stay. Disabling
  // forgets the pointers without deleting them.
  if (enable)
    m_objects.resize(m_strings.size(), nullptr);
  else
    m_objects.clear();
  return previous;
}
