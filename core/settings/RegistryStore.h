#pragma once
// Settings in the application's registry profile: the current user's
// "Software\<store name>\<application name>\<section>", one value per key.
#include "core/settings/SettingsStore.h"

class CRegistryStore : public CSettingsStore {
 public:
  ~CRegistryStore() override;

  bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override;
  bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value) override;
  bool SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) override;
  bool DeleteEntry(const wchar_t* section, const wchar_t* key) override;

 protected:
  bool ReadString(const wchar_t* section, const wchar_t* key, std::wstring& value) override;
  bool ReadInt(const wchar_t* section, const wchar_t* key, int32_t& value) override;
  bool ReadBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) override;

 private:
  // The application's key; false without an application, a store name or a section.
  bool AppKeyPath(const wchar_t* section, std::wstring& path) const;
};
