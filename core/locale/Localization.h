#pragma once
// Translation of user texts through gettext catalogues (the English text is the
// key), the table of offered languages and the language of later lookups.
// Used from the UI thread and from worker threads: every operation that
// touches the converters, the table or the current language holds the lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/objects/ListObject.h"
#include "core/lists/StrList.h"
#include "core/objects/SyncObj.h"

class CConverterBase;
class CSettingsStore;

// One offered language: the catalogue language ("en_US"), its Windows locale
// id and the two letters that named the old language libraries.
struct CLanguageEntry : public CListObject {
  std::wstring code;
  int32_t lcid = 0;
  std::wstring shortCode;
};

class CLocalization {
 public:
  CLocalization();
  ~CLocalization();
  CLocalization(const CLocalization&) = delete;
  CLocalization& operator=(const CLocalization&) = delete;

  // Reads the language list file (null: none) from the program folder and
  // binds the domain to the folder "Locale" there. The object stays
  // uninitialised when the program folder is unknown.
  void Init(const wchar_t* domain, const wchar_t* listFile);
  void Close();
  bool IsInitialised() const { return m_initialised; }

  // False (and an empty out) for an empty text; before Init the text itself.
  bool Translate(std::wstring& out, const std::wstring& text);

  // A CJK language whose font is missing falls back to "en_US".
  void SetLanguage(const char* code);
  std::wstring GetLanguage();
  // Keyed by display name; objects are CLanguageEntry. Valid until the next Init or Close.
  const CStrList& GetLanguageTable() const { return m_table; }
  std::wstring GetLanguageForShortCode(const std::wstring& name);
  int32_t GetLcid(const std::wstring& code);
  static bool HasLanguageFonts(const std::wstring& code);
  // Stores the language in the settings store (section "Language", key "Name").
  // True when a restart is needed for the language's fonts; this platform has
  // no font linker to set up, so only a missing CJK font is reported (false).
  bool ApplyLanguageFonts(const std::wstring& code);
  // The application's settings store for ApplyLanguageFonts (not owned).
  void SetSettingsStore(CSettingsStore* store) { m_store = store; }

  // Parses the language list file's lines into the table (kept for tests).
  void LoadLanguageList(const std::wstring& path);

 private:
  const CLanguageEntry* Entry(int index) const;
  void SelectCatalogueLanguage(const std::string& code);

  CCritSec m_lock;
  std::atomic<bool> m_initialised{false};
  std::unique_ptr<CConverterBase> m_toUtf8;
  std::unique_ptr<CConverterBase> m_toWide;
  CStrList m_table;
  std::wstring m_language;
  std::string m_domain;
  CSettingsStore* m_store = nullptr;
};

// The program's one translation object.
extern CLocalization g_localization;

// The call every module uses; the text id plays no part in the lookup.
bool Translate(std::wstring& out, int32_t textId, const std::wstring& english);
// The translation, or the English text itself when there is none.
std::wstring TranslatedText(int32_t textId, const wchar_t* english);

// The folder of the language fonts ("\ResidentFlash2\Fonts\").
std::wstring GetFontFolder();

// Fields of one line of the language list: separated by runs of control
// characters or double quotes, spaces trimmed at both ends.
void SplitLanguageLine(const std::wstring& line, std::wstring fields[4]);
