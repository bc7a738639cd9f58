#pragma once
// Settings in an XML file. The store name is "<file>|<element path>": a file
// without '\' lies in the program's folder; the upper-cased element path names
// the root and the chain of elements whose last one holds the sections. Each
// section and key is an element named by its upper-cased name; the key's text
// is the value.
#include <memory>
#include <string>

#include "core/settings/SettingsStore.h"
#include "core/xml/VtxXmlDoc.h"

class CXmlStore : public CSettingsStore {
 public:
  CXmlStore();
  ~CXmlStore() override;

  bool Open(const std::wstring& name) override;
  // Saves what changed; false when that save failed.
  bool Close() override;
  bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override;
  bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value) override;
  bool SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) override;
  // A store that saves on every change saves a removal too.
  bool DeleteEntry(const wchar_t* section, const wchar_t* key) override;
  // Sets the file path from the store name and leaves the element path as the name.
  virtual bool ResolvePath();

  // Writes the file when the document differs from it. A failed save keeps the
  // store marked, so the next save tries again.
  bool Save();

  bool IsOpen() const { return m_base != nullptr; }
  bool IsModified() const { return m_modified; }
  const std::wstring& GetFilePath() const { return m_filePath; }

 protected:
  bool ReadString(const wchar_t* section, const wchar_t* key, std::wstring& value) override;
  bool ReadInt(const wchar_t* section, const wchar_t* key, int32_t& value) override;
  bool ReadBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) override;

  // The program's folder with a trailing '\' (empty when it cannot be found).
  static std::wstring ProgramFolder();

  std::wstring m_filePath;
  bool m_saveOnEveryChange = false;

 private:
  TiXmlElement* FindSection(const wchar_t* section, bool create);
  TiXmlElement* FindKey(const wchar_t* section, const wchar_t* key, bool create);
  // Removes a key or section without saving.
  bool RemoveEntry(const wchar_t* section, const wchar_t* key);
  // Replaces the key by a new one at the end of its section holding text.
  bool WriteKey(const wchar_t* section, const wchar_t* key, const std::wstring& text, bool binary);
  bool AfterChange();

  std::unique_ptr<CVtxXmlDoc> m_doc;
  TiXmlElement* m_base = nullptr;
  TiXmlElement* m_section = nullptr;
  std::wstring m_sectionName;
  bool m_modified = false;
};
