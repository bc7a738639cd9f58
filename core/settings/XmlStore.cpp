/*
 * Stores settings below a chosen element of an XML file and writes the file back when something
 * has changed. Open splits the name into a file and an element path, loads or creates the document
 * and walks down to m_base, under which sections and keys are found. The setters compare first,
 * then replace the key through WriteKey, which marks the document in m_modified. Save acts on that
 * mark, either from AfterChange or at the latest from Close.
 */
#include "core/settings/XmlStore.h"

#include <cwctype>

#include "core/io/FileSystem.h"
#include "core/settings/DamagedFile.h"
#include "core/text/BinaryText.h"
#include "core/xml/XmlBinaryText.h"
#include "core/xml/XmlValueText.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/path_map.h"

namespace {

std::wstring Upper(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

// Strips spaces only; tabs and line breaks stay.
std::wstring Trim(const std::wstring& text) {
  size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

std::vector<std::wstring> SplitElementPath(const std::wstring& path) {
  std::vector<std::wstring> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring name = Trim(Upper(path.substr(start, end - start)));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// Written on binary keys; ReadBinary accepts only a key whose type matches the second of these.
const wchar_t kDtNamespace[] = L"urn:schemas-microsoft-com:datatypes";
const wchar_t kDtBase64[] = L"bin.base64";

}  // namespace

CXmlStore::CXmlStore() = default;

CXmlStore::~CXmlStore() { Close(); }

// Keeps the trailing backslash so that a file name can be appended directly. Without a backslash
// in the program's path the result is empty.
std::wstring CXmlStore::ProgramFolder() {
  std::wstring program = plat::GetProgramFile();
  size_t slash = program.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : program.substr(0, slash + 1);
}

// Splits m_name at the first bar. "set.xml|Prog\Main" gives the file set.xml in the program's
// folder and leaves "Prog\Main" in m_name; a file part with a backslash is taken as it is. Without
// a bar the result is false.
bool CXmlStore::ResolvePath() {
  size_t bar = m_name.find(L'|');
  if (bar == std::wstring::npos) return false;
  std::wstring file = m_name.substr(0, bar);
  m_name = m_name.substr(bar + 1);
  if (file.find(L'\\') == std::wstring::npos) file = ProgramFolder() + file;
  m_filePath = file;
  return !m_filePath.empty();
}

bool CXmlStore::Open(const std::wstring& name) {
  // Saves and releases the previous document while m_filePath still names its file.
  Close();
  m_filePath.clear();
  CSettingsStore::Open(name);
  m_saveOnEveryChange = false;
  if (!ResolvePath() || m_filePath.empty()) return false;
  std::vector<std::wstring> names = SplitElementPath(m_name);
  if (names.empty()) return false;

  m_doc = std::make_unique<CVtxXmlDoc>();
  if (!m_doc->LoadFromString(m_filePath, 0)) {
    // A missing file starts anew; a damaged one is kept before anything replaces it.
    if ((FileExists(m_filePath) && !SetDamagedFileAside(m_filePath)) || !m_doc->CreateNew(names[0].c_str())) {
      m_doc.reset();
      return false;
    }
    // A new document is marked as changed, so it reaches the disk even if no value is set.
    m_modified = true;
  }
  std::wstring rootName;
  m_doc->GetRootName(rootName);
  TiXmlElement* element = m_doc->GetRoot();
  // The first name has to be the root itself. A file with another root is refused and not altered;
  // the remaining names are then found or added level by level.
  bool ok = plat::NamesEqualNoCase(rootName, names[0]);
  for (size_t i = 1; ok && i < names.size(); ++i) {
    TiXmlElement* child = nullptr;
    if (!m_doc->FindChild(element, names[i].c_str(), &child)) {
      TiXmlNode* node = nullptr;
      ok = m_doc->AddNode(element, CVtxXmlDoc::kElementNode, names[i].c_str(), &node);
      child = CVtxXmlDoc::ToElement(node);
      m_modified = true;
    }
    element = child;
  }
  if (!ok || !element) {
    m_doc.reset();
    // Levels added before the failure must not be written, so the mark goes with the document.
    m_modified = false;
    return false;
  }
  m_base = element;
  return true;
}

bool CXmlStore::Save() {
  if (!m_modified) return true;
  if (!m_doc || m_filePath.empty()) {
    m_modified = false;
    return false;
  }
  // After a failed write the mark stays set, so a later Save tries again.
  if (!m_doc->Save(m_filePath)) return false;
  m_modified = false;
  return true;
}

bool CXmlStore::Close() {
  // Saving has to come before the document is released. The base Close stands first in the result
  // below so that it runs even when the save failed.
  const bool saved = !m_doc || Save();
  m_doc.reset();
  m_base = nullptr;
  m_section = nullptr;
  m_sectionName.clear();
  m_modified = false;
  return CSettingsStore::Close() && saved;
}

TiXmlElement* CXmlStore::FindSection(const wchar_t* section, bool create) {
  // m_base is set only at the end of a successful Open, so this also keeps callers from using a
  // null m_doc.
  if (!m_base || !section) return nullptr;
  if (m_section && plat::NamesEqualNoCase(m_sectionName, section)) return m_section;
  std::wstring upper = Upper(section);
  TiXmlElement* found = nullptr;
  if (!m_doc->FindChild(m_base, upper.c_str(), &found) && create) {
    TiXmlNode* node = nullptr;
    if (m_doc->AddNode(m_base, CVtxXmlDoc::kElementNode, upper.c_str(), &node)) {
      found = CVtxXmlDoc::ToElement(node);
      m_modified = true;
    }
  }
  // A failed lookup clears the cache as well.
  m_section = found;
  m_sectionName = found ? section : L"";
  return found;
}

TiXmlElement* CXmlStore::FindKey(const wchar_t* section, const wchar_t* key, bool create) {
  TiXmlElement* sec = FindSection(section, create);
  if (!sec || !key) return nullptr;
  std::wstring upper = Upper(key);
  TiXmlElement* found = nullptr;
  if (m_doc->FindChild(sec, upper.c_str(), &found) || !create) return found;
  found = m_doc->AddKeyElement(sec, upper.c_str());
  // Only a key that was really added marks the document; a plain lookup leaves it unchanged.
  if (found) m_modified = true;
  return found;
}

// False leaves value untouched and tells the base class that this store has no value of its own.
bool CXmlStore::ReadString(const wchar_t* section, const wchar_t* key, std::wstring& value) {
  TiXmlElement* k = FindKey(section, key, false);
  CXmlVariant v;
  if (!CVtxXmlDoc::HasFirstChild(k) || !XmlTextToValue(CVtxXmlDoc::GetText(k), CXmlVariant::VT_BSTR, v)) return false;
  value = v.strVal;
  return true;
}

bool CXmlStore::ReadInt(const wchar_t* section, const wchar_t* key, int32_t& value) {
  TiXmlElement* k = FindKey(section, key, false);
  CXmlVariant v;
  if (!CVtxXmlDoc::HasFirstChild(k) || !XmlTextToValue(CVtxXmlDoc::GetText(k), CXmlVariant::VT_I4, v)) return false;
  value = static_cast<int32_t>(v.intVal);
  return true;
}

bool CXmlStore::ReadBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) {
  TiXmlElement* k = FindKey(section, key, false);
  CXmlVariant type;
  // Text without the base64 type is not taken as binary, so a string that happens to decode is
  // refused.
  if (!CVtxXmlDoc::HasFirstChild(k) || !m_doc->GetAttribute(k, L"dt:dt", type, CXmlVariant::VT_BSTR) ||
      !plat::NamesEqualNoCase(type.strVal, kDtBase64))
    return false;
  std::wstring text;
  for (wchar_t c : CVtxXmlDoc::GetText(k))
    if (!std::iswspace(c)) text += c;
  return Base64Decode(text, bytes);
}

bool CXmlStore::WriteKey(const wchar_t* section, const wchar_t* key, const std::wstring& text, bool binary) {
  m_modified = true;
  // Removing the key first drops the type attributes of an earlier binary value; otherwise a
  // string written over it would still be read as binary. RemoveEntry is used rather than
  // DeleteEntry, which could save the file with the key missing.
  RemoveEntry(section, key);
  TiXmlElement* k = FindKey(section, key, true);
  if (!k) return false;
  if (binary) {
    m_doc->SetAttribute(k, L"xmlns:dt", CXmlVariant::FromString(kDtNamespace));
    m_doc->SetAttribute(k, L"dt:dt", CXmlVariant::FromString(kDtBase64));
  }
  return m_doc->SetNodeValue(CVtxXmlDoc::AsNode(k), CXmlVariant::FromString(text), true);
}

bool CXmlStore::AfterChange() { return m_saveOnEveryChange ? Save() : true; }

bool CXmlStore::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  if (!IsOpen() || !section || !key) return false;
  if (!value) {
    DeleteEntry(section, key);
    return false;
  }
  // Writing an equal value would only make an unchanged file be saved again. Once the document is
  // marked it will be written anyway, so the comparison is skipped.
  if (!m_modified) {
    TiXmlElement* k = FindKey(section, key, false);
    if (CVtxXmlDoc::HasFirstChild(k) && CVtxXmlDoc::GetText(k) == value) return true;
  }
  return WriteKey(section, key, value, false) && AfterChange();
}

bool CXmlStore::SetInt(const wchar_t* section, const wchar_t* key, int32_t value) {
  if (!IsOpen() || !section || !key) return false;
  int32_t current = 0;
  // ReadInt looks at this store alone, so the comparison does not set off a migration.
  if (!m_modified && ReadInt(section, key, current) && current == value) return true;
  std::wstring text;
  XmlValueToText(CXmlVariant::FromInt(value), text);
  return WriteKey(section, key, text, false) && AfterChange();
}

bool CXmlStore::SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) {
  // Null bytes are accepted only with a length of zero.
  if (!IsOpen() || !section || !key || (!bytes && length)) return false;
  std::vector<uint8_t> current;
  if (!m_modified && ReadBinary(section, key, current) && current == std::vector<uint8_t>(bytes, bytes + length))
    return true;
  return WriteKey(section, key, XmlBinaryToText(bytes, length), true) && AfterChange();
}

bool CXmlStore::DeleteEntry(const wchar_t* section, const wchar_t* key) {
  // When nothing was removed the result is false and no save is tried.
  return RemoveEntry(section, key) && AfterChange();
}

// Changes only the tree and the mark, and leaves saving to the caller.
bool CXmlStore::RemoveEntry(const wchar_t* section, const wchar_t* key) {
  TiXmlElement* sec = FindSection(section, false);
  if (!sec) return false;
  if (!key) {
    m_doc->RemoveNode(sec);
    // The cached pointer refers to the section just removed, so it must not be used again.
    m_section = nullptr;
    m_sectionName.clear();
    m_modified = true;
    return true;
  }
  TiXmlElement* k = nullptr;
  if (!m_doc->FindChild(sec, Upper(key).c_str(), &k)) return false;
  m_doc->RemoveNode(k);
  m_modified = true;
  return true;
}
