#pragma once
// A named area of key/value settings in sections, whatever holds them (the
// registry profile or an XML file). A store may carry a migration source: an
// older store whose value is taken over the first time it is read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSettingsStore {
 public:
  CSettingsStore() = default;
  // Derived stores close themselves in their own destructors.
  virtual ~CSettingsStore();
  CSettingsStore(const CSettingsStore&) = delete;
  CSettingsStore& operator=(const CSettingsStore&) = delete;

  virtual bool Open(const std::wstring& name);
  // Closes and drops the migration source.
  virtual bool Close();

  // Reads take a value over from the migration source when this store lacks it:
  // the value is written here, then removed there.
  virtual std::wstring GetString(const wchar_t* section, const wchar_t* key, const std::wstring& def);
  // A null value deletes the key and reports false.
  virtual bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) = 0;
  virtual int32_t GetInt(const wchar_t* section, const wchar_t* key, int32_t def);
  virtual bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value) = 0;
  virtual bool GetBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes);
  virtual bool SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) = 0;
  // A null key deletes the whole section.
  virtual bool DeleteEntry(const wchar_t* section, const wchar_t* key) = 0;

  const std::wstring& GetName() const { return m_name; }
  void SetMigrationSource(std::unique_ptr<CSettingsStore> source);
  CSettingsStore* GetMigrationSource() const { return m_migrationSource.get(); }

 protected:
  // This store's own value; false when it has none.
  virtual bool ReadString(const wchar_t* section, const wchar_t* key, std::wstring& value) = 0;
  virtual bool ReadInt(const wchar_t* section, const wchar_t* key, int32_t& value) = 0;
  virtual bool ReadBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) = 0;

  std::wstring m_name;

 private:
  // The source's value for a key this store lacks: written here, then deleted there.
  template <typename T, typename Read, typename Write>
  bool Migrate(const wchar_t* section, const wchar_t* key, T& value, Read read, Write write);

  std::unique_ptr<CSettingsStore> m_migrationSource;
};
