#pragma once
// "GLOBAL.XML": options of the shell layer and the pilot-declaration lists
// shared by the programs.
#include <cstdint>
#include <string>

#include "core/settings/CeMfcOptionsHost.h"
#include "core/lists/StrList.h"
#include "core/settings/XmlStore.h"

class CGlobalXmlStore : public CXmlStore {
 public:
  static constexpr const wchar_t* kStoreName = L"GLOBAL.XML|GLOBAL\\GLOBAL";
  static constexpr int kMaxListEntries = 100;
  enum MenuIconFlags : uint32_t {
    kDisableMenuIcons = 2,
    kDisableMenuIconsStretch = 4,
    kDisableMenuIconsHorzOnly = 8,
  };

  ~CGlobalXmlStore() override;

  using CXmlStore::Open;
  bool Open();

  // Reads the "CeMfc" options, hands them to the host and returns the menu-icon flags.
  bool LoadCeMfcOptions(uint32_t& flags, bool keepOpen, ICeMfcOptionsHost& host);

  // Opens the store and fills the four lists; the store stays open.
  bool LoadDeclarationLists();
  // Writes the four lists into the open store.
  bool SaveDeclarationLists();
  void ReadList(const wchar_t* section, CStrList& list);
  bool WriteList(const wchar_t* section, const CStrList& list);

  CStrList m_pilots;
  CStrList m_competitionIds;
  CStrList m_gliderTypes;
  CStrList m_registrations;
};
