#pragma once
// The installation's own settings beside the program, "MQVGLOB.XML": which
// profile to open, the language, the exit dialog's choices, the terminal
// history and the flags one run leaves for the next. Every change is written
// at once, so a mark set before a risky step survives a crash in that step.
// Values an older version kept in the registry are taken over on first read.
//
// Used from the UI thread and from the reader and port threads: every
// operation holds the one store-wide lock.
#include <cstdint>
#include <string>

#include "core/objects/SyncObj.h"
#include "core/settings/XmlStore.h"

class CAppSettingsStore : public CXmlStore {
 public:
  static constexpr const wchar_t* kFileName = L"MQVGLOB.XML";
  static constexpr const wchar_t* kElementPath = L"GLOBAL\\mVentora";

  // Flight state of the "Recover" flag.
  enum RecoverState : int32_t { kNoFlight = 0, kFlightInProgress = 1, kRecovering = 2 };

  CAppSettingsStore();
  ~CAppSettingsStore() override;

  // The name is the maker's key of the registry values to take over.
  bool Open(const std::wstring& name) override;
  bool Close() override;
  std::wstring GetString(const wchar_t* section, const wchar_t* key, const std::wstring& def) override;
  bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override;
  int32_t GetInt(const wchar_t* section, const wchar_t* key, int32_t def) override;
  bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value) override;
  bool GetBinary(const wchar_t* section, const wchar_t* key, std::vector<uint8_t>& bytes) override;
  bool SetBinary(const wchar_t* section, const wchar_t* key, const uint8_t* bytes, size_t length) override;
  bool DeleteEntry(const wchar_t* section, const wchar_t* key) override;
  // The file beside the running program, the registry as migration source.
  bool ResolvePath() override;
  bool Save();

  int32_t GetRecoverFlag();
  bool SetRecoverFlag(int32_t state);
  std::wstring GetMarkLoadingProfile();
  bool SetMarkLoadingProfile(const std::wstring& profile);
  std::wstring GetOpeningPortProfile();
  bool SetOpeningPortProfile(const std::wstring& profile);
  std::wstring GetLoadingMaps();
  bool SetLoadingMaps(const std::wstring& maps);
  void GetLogerFile(std::wstring& file, int32_t& ext);
  bool SetLogerFile(const std::wstring& file, int32_t ext);

 private:
  CCritSec m_lock;
};
