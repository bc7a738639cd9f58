/*
 * Looks up user texts through gettext and decides which language those lookups use. Init fills the
 * language table and binds the domain; until it has finished, the member Translate echoes its
 * input. SetLanguage steers later lookups through the LANGUAGE variable, which belongs to the
 * whole process. The free Translate asks an installed hook first and g_localization otherwise, and
 * TranslatedText adds the fall-back to English.
 */
#include "core/locale/Localization.h"
#include "core/locale/TranslateHook.h"

#include "core/geo/UnitTexts.h"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "core/text/ConverterBase.h"
#include "core/io/FileSystem.h"
#include "core/settings/SettingsStore.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"

// glibc's counter of catalogue changes: raising it drops the cached lookups
// after the language of the lookups changed.
extern "C" int _nl_msg_cat_cntr;

CLocalization g_localization;

namespace {

constexpr size_t kMaxCodeLength = 19;
constexpr int32_t kUnknownLcid = 1024;
const wchar_t* const kDefaultLanguage = L"en_US";

struct LanguageFont {
  const wchar_t* code;
  const wchar_t* fontFile;
};
constexpr LanguageFont kLanguageFonts[] = {
    {L"zh_TW", L"mingliu.ttc"}, {L"zh_Hans", L"mingliu.ttc"}, {L"ja_JP", L"msgothic.ttc"}, {L"ko_KR", L"gulim.ttc"}};

// Keeps the trailing backslash, so callers append a name directly. A path without a backslash
// gives an empty string, at which Init gives up.
std::wstring LocalizationProgramFolder() {
  std::wstring program = plat::GetProgramFile();
  size_t slash = program.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : program.substr(0, slash + 1);
}

// A space is 0x20 and so no separator: a display name of several words stays one field, while tabs
// split.
bool IsSeparator(wchar_t c) { return c < 0x20 || c == L'"'; }

void TrimSpaces(std::wstring& text) {
  size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Reads a leading decimal number: "1033" and "1033x" both give 1033, text without one gives 0.
int32_t ParseLcid(const std::wstring& text) {
  if (text.empty()) return 0;
  wchar_t* end = nullptr;
  long value = std::wcstol(text.c_str(), &end, 10);
  return end == text.c_str() ? 0 : static_cast<int32_t>(value);
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

// glibc ignores the language list while the messages locale is "C".
void EnableLanguageList() {
  const char* current = std::setlocale(LC_MESSAGES, nullptr);
  if (!current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
}

}  // namespace

// A run of separators counts once, so an empty column cannot be written: the fields after it would
// move left. A line that begins with a separator gets an empty first field, which makes
// LoadLanguageList skip it. Missing fields stay empty and a fifth is ignored.
void SplitLanguageLine(const std::wstring& line, std::wstring fields[4]) {
  for (int i = 0; i < 4; ++i) fields[i].clear();
  int field = 0;
  size_t pos = 0;
  while (field < 4 && pos <= line.size()) {
    size_t end = pos;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    fields[field] = line.substr(pos, end - pos);
    TrimSpaces(fields[field]);
    ++field;
    if (end >= line.size()) break;
    while (end < line.size() && IsSeparator(line[end])) ++end;
    pos = end;
  }
}

CLocalization::CLocalization() : m_table(true, kDupAccept) { m_table.SetOwnsObjects(true); }

CLocalization::~CLocalization() = default;

const CLanguageEntry* CLocalization::Entry(int index) const {
  return static_cast<const CLanguageEntry*>(m_table.GetObject(index));
}

void CLocalization::LoadLanguageList(const std::wstring& path) {
  CStrList lines;
  if (!lines.LoadFromFile(path)) return;
  CCritSecLock lock(m_lock);
  std::wstring fields[4];
  for (int i = 0; i < lines.GetSize(); ++i) {
    SplitLanguageLine(lines.GetAt(i), fields);
    if (fields[0].empty() || fields[0][0] == L'#') continue;
    auto* entry = new CLanguageEntry;
    entry->code = fields[1];
    entry->lcid = ParseLcid(fields[2]);
    entry->shortCode = fields[3];
    m_table.Add(fields[0], entry);
  }
}

void CLocalization::Init(const wchar_t* domain, const wchar_t* listFile) {
  // The units object sits below the translation and learns of it here.
  SetUnitTextLookup(&TranslatedText);
  {
    CCritSecLock lock(m_lock);
    m_table.RemoveAll();
    m_toUtf8 = std::make_unique<CConverterBase>();
    m_toWide = std::make_unique<CConverterBase>();
  }
  std::wstring folder = LocalizationProgramFolder();
  if (folder.empty()) return;
  if (listFile) LoadLanguageList(folder + listFile);

  std::string catalogues;
  if (plat::MapDevicePath(folder + L"Locale", catalogues) != 0) return;
  CCritSecLock lock(m_lock);
  m_domain = plat::WideToUtf8(domain ? domain : L"");
  EnableLanguageList();
  bindtextdomain(m_domain.c_str(), catalogues.c_str());
  // Translate decodes the answers as UTF-8, so their charset must not follow the locale.
  bind_textdomain_codeset(m_domain.c_str(), "UTF-8");
  textdomain(m_domain.c_str());
  // Set last, because Translate reads this flag before it takes the lock and then needs the
  // converters and the bound domain.
  m_initialised = true;
}

void CLocalization::Close() {
  CCritSecLock lock(m_lock);
  m_table.RemoveAll();
  m_language.clear();
  m_initialised = false;
}

bool CLocalization::Translate(std::wstring& out, const std::wstring& text) {
  if (!m_initialised) {
    out = text;
    return true;
  }
  CCritSecLock lock(m_lock);
  // gettext answers an empty key with the catalogue's header entry, so an empty text must not
  // reach it.
  if (text.empty()) {
    out.clear();
    return false;
  }
  std::string key = m_toUtf8->WideToUtf8(text);
  // Without a translation dgettext returns the pointer it was given, so key must live until answer
  // has been converted.
  const char* answer = dgettext(m_domain.c_str(), key.c_str());
  out = m_toWide->Utf8ToWide(answer);
  return true;
}

void CLocalization::SelectCatalogueLanguage(const std::string& code) {
  // glibc takes the language of lookups from LANGUAGE on every call.
  setenv("LANGUAGE", code.c_str(), 1);
  ++_nl_msg_cat_cntr;
}

// On the fall-back m_language and narrow change together, so GetLanguage names the same language
// that gettext is told to use. A null code becomes an empty one, which passes the font check and
// is put in force as it is.
void CLocalization::SetLanguage(const char* code) {
  CCritSecLock lock(m_lock);
  if (!m_toUtf8) m_toUtf8 = std::make_unique<CConverterBase>();
  std::string narrow(code ? code : "");
  if (narrow.size() > kMaxCodeLength) narrow.resize(kMaxCodeLength);
  m_language = plat::Utf8ToWide(narrow);
  if (!HasLanguageFonts(m_language)) {
    m_language = kDefaultLanguage;
    narrow = "en_US";
  }
  SelectCatalogueLanguage(narrow);
}

std::wstring CLocalization::GetLanguage() {
  CCritSecLock lock(m_lock);
  return m_language;
}

// Takes up to two characters after the last underscore, so "Texts_DE" searches for "DE" in either
// case, and the first matching entry wins. No underscore or no match gives "en_US".
std::wstring CLocalization::GetLanguageForShortCode(const std::wstring& name) {
  size_t underscore = name.rfind(L'_');
  if (underscore == std::wstring::npos) return kDefaultLanguage;
  std::wstring shortCode = name.substr(underscore + 1, 2);
  CCritSecLock lock(m_lock);
  for (int i = 0; i < m_table.GetSize(); ++i) {
    const CLanguageEntry* entry = Entry(i);
    if (entry && EqualNoCase(entry->shortCode, shortCode)) return entry->code;
  }
  return kDefaultLanguage;
}

// An unlisted code gives 1024, whereas a listed language whose id did not parse gives 0.
int32_t CLocalization::GetLcid(const std::wstring& code) {
  if (code.empty()) return kUnknownLcid;
  CCritSecLock lock(m_lock);
  for (int i = 0; i < m_table.GetSize(); ++i) {
    const CLanguageEntry* entry = Entry(i);
    if (entry && entry->code == code) return entry->lcid;
  }
  return kUnknownLcid;
}

bool CLocalization::HasLanguageFonts(const std::wstring& code) {
  for (const LanguageFont& font : kLanguageFonts) {
    if (code == font.code) return FileExists(GetFontFolder() + font.fontFile);
  }
  return true;
}

bool CLocalization::ApplyLanguageFonts(const std::wstring& code) {
  if (m_store) m_store->SetString(L"Language", L"Name", code.c_str());
  return false;
}

namespace {
std::atomic<TranslateHook> g_translateHook{nullptr};
}  // namespace

void SetTranslateHook(TranslateHook hook) { g_translateHook = hook; }

bool Translate(std::wstring& out, int32_t textId, const std::wstring& english) {
  // The hook is loaded once, so a change from another thread cannot put a null between the test
  // and the call.
  if (const TranslateHook hook = g_translateHook.load()) return hook(out, textId, english);
  return g_localization.Translate(out, english);
}

std::wstring GetFontFolder() { return L"\\ResidentFlash2\\Fonts\\"; }

// english must not be null, as strings are built from it. An empty translation counts as none.
std::wstring TranslatedText(int32_t textId, const wchar_t* english) {
  std::wstring out;
  return Translate(out, textId, english) && !out.empty() ? out : std::wstring(english);
}
