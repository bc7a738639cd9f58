/*
 * Moves the wizard's settings between their fields and a settings store. Tables tie a section and
 * key to a member, one table for each value type, and Load and Save both walk them, so the two
 * stay in step. Hardware keys and fonts are handled by hand beside the tables. After reading, Load
 * fills in a flight folder and a declaration file if the store gave none.
 */
#include "wizard/settings/WizardSettings.h"

#include <algorithm>
#include <cwctype>

#include "core/settings/SettingsStore.h"
#include "app/ui/shell/ShellFolders.h"
#include "core/io/FileSystem.h"

namespace {

constexpr const wchar_t* kGeneral = L"General";
constexpr const wchar_t* kPageOne = L"PageOne";
constexpr const wchar_t* kWizardSettingsFlights = L"Flights";
constexpr const wchar_t* kWizardSettingsPilot = L"Pilot";
constexpr const wchar_t* kSelect = L"Select";

// One row of a table: where a value is stored and which member holds it. A new setting of a type
// listed below needs only a row here and its field; the field's initial value serves as the
// default.
template <class T>
struct SKey {
  const wchar_t* section;
  const wchar_t* key;
  T CWizardSettings::*field;
};

constexpr SKey<std::wstring> kTexts[] = {
    {kGeneral, L"FileWaypoints", &CWizardSettings::fileWaypoints},
    {kGeneral, L"FileDecl", &CWizardSettings::fileDecl},
    {kPageOne, L"DefaultDevice", &CWizardSettings::defaultDevice},
    {kWizardSettingsPilot, L"Pilot", &CWizardSettings::pilot},
    {kWizardSettingsPilot, L"CN", &CWizardSettings::cn},
    {kWizardSettingsPilot, L"GliderType", &CWizardSettings::gliderType},
    {kWizardSettingsPilot, L"Registration", &CWizardSettings::registration},
    {kWizardSettingsPilot, L"Class", &CWizardSettings::competitionClass},
};
constexpr SKey<int32_t> kInts[] = {
    {kGeneral, L"EnumPortsLast", &CWizardSettings::enumPortsLast},
    {kGeneral, L"FileFontHeight", &CWizardSettings::fileFontHeight},
    {kGeneral, L"DevBufSize", &CWizardSettings::devBufSize},
    {kPageOne, L"Actions", &CWizardSettings::actions},
    {kWizardSettingsFlights, L"Sort", &CWizardSettings::sort},
    {L"Units", L"LCID", &CWizardSettings::lcid},
};
constexpr SKey<bool> kBools[] = {
    {kGeneral, L"RegisterToday", &CWizardSettings::registerToday},
    {kGeneral, L"EnumPortsFast", &CWizardSettings::enumPortsFast},
    {kGeneral, L"PropSheetCursors", &CWizardSettings::propSheetCursors},
    {kPageOne, L"Vario", &CWizardSettings::vario},
    {kWizardSettingsFlights, L"DelAll", &CWizardSettings::delAll},
    {kWizardSettingsFlights, L"Secure", &CWizardSettings::secure},
    {kSelect, L"CodeAsName", &CWizardSettings::codeAsName},
};
constexpr SKey<std::vector<std::wstring>> kLists[] = {
    {kWizardSettingsFlights, L"Folders", &CWizardSettings::folders},
    {kSelect, L"CUPupload", &CWizardSettings::cupUpload},
    {kSelect, L"CUPdownload", &CWizardSettings::cupDownload},
};
constexpr SKey<std::vector<uint8_t>> kBinaries[] = {
    {kWizardSettingsFlights, L"ListOrder", &CWizardSettings::listOrder},
    {kWizardSettingsFlights, L"ListWidths", &CWizardSettings::listWidths},
};

// A list: its count under key + "Cnt", each entry under key + index.
std::vector<std::wstring> LoadList(CSettingsStore& store, const wchar_t* section, const std::wstring& key) {
  // The limit guards against a large stored count: with FoldersCnt at 12, Folders0 to Folders9 are
  // read. A missing, zero or negative count gives an empty list.
  const int count = std::min(store.GetInt(section, (key + L"Cnt").c_str(), 0), CWizardSettings::kListLimit);
  std::vector<std::wstring> list;
  for (int i = 0; i < count; ++i) list.push_back(store.GetString(section, (key + std::to_wstring(i)).c_str(), L""));
  return list;
}

// Writes all entries, also those past the limit LoadList reads back. Entries left from a longer
// list are not deleted: after shrinking from 3 to 2, Folders2 may remain, but the count of 2 keeps
// it from being read.
void SaveList(CSettingsStore& store, const wchar_t* section, const std::wstring& key,
              const std::vector<std::wstring>& list) {
  store.SetInt(section, (key + L"Cnt").c_str(), static_cast<int32_t>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) store.SetString(section, (key + std::to_wstring(i)).c_str(), list[i].c_str());
}

// The stored names count from 1: hwKeys[0] is "HWKey1" and hwKeys[3] is "HWKey4".
std::wstring HwKeyName(int i) { return L"HWKey" + std::to_wstring(i + 1); }

bool WizardSettingsSameNoCase(const std::wstring& a, const std::wstring& b) {
  // The sizes are compared first because std::equal takes no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
         });
}

}  // namespace

void CWizardSettings::Load(CSettingsStore& store) {
  // Each field's present value is passed as the default, so a missing key leaves it as it was.
  // Lists differ: a missing count empties them.
  for (const auto& k : kTexts) this->*k.field = store.GetString(k.section, k.key, this->*k.field);
  for (const auto& k : kInts) this->*k.field = store.GetInt(k.section, k.key, this->*k.field);
  for (const auto& k : kBools) this->*k.field = store.GetInt(k.section, k.key, this->*k.field ? 1 : 0) != 0;
  for (const auto& k : kLists) this->*k.field = LoadList(store, k.section, k.key);
  for (const auto& k : kBinaries) {
    // Read into a separate vector, so a failed read leaves the field's old bytes alone.
    std::vector<uint8_t> bytes;
    if (store.GetBinary(k.section, k.key, bytes)) this->*k.field = bytes;
  }
  for (int i = 0; i < 4; ++i) hwKeys[i] = store.GetInt(kGeneral, HwKeyName(i).c_str(), hwKeys[i]);
  dlgFont = store.GetString(kGeneral, L"DlgFont", dlgFont);
  dlgFontSize = store.GetInt(kGeneral, L"DlgFontSize", dlgFontSize);
  pageFont = store.GetString(kGeneral, L"PageFont", pageFont);
  pageFontSize = store.GetInt(kGeneral, L"PageFontSize", pageFontSize);
  std::wstring documents;
  GetSpecialFolderPath(documents, kPersonalFolder);
  // Runs after the lists are read, as only then is it known that no folder was stored. A "Flights"
  // folder found by GetSiblingFolder is preferred to one under the documents folder. Names are
  // appended to documents without a separator, so that path has to end in one.
  if (folders.empty()) {
    std::wstring beside;
    folders.push_back(GetSiblingFolder(L"Flights", beside) ? beside : documents + L"Flights");
  }
  if (fileDecl.empty()) fileDecl = documents + L"Default.dcl";
}

void CWizardSettings::Save(CSettingsStore& store) const {
  for (const auto& k : kTexts) store.SetString(k.section, k.key, (this->*k.field).c_str());
  for (const auto& k : kInts) store.SetInt(k.section, k.key, this->*k.field);
  for (const auto& k : kBools) store.SetInt(k.section, k.key, this->*k.field ? 1 : 0);
  for (int i = 0; i < 4; ++i) store.SetInt(kGeneral, HwKeyName(i).c_str(), hwKeys[i]);
  // Fonts and sizes are written only when set, so the initial -1 and empty names never reach the
  // store. A value stored earlier therefore stays when the field is empty or not above 0.
  if (!dlgFont.empty()) store.SetString(kGeneral, L"DlgFont", dlgFont.c_str());
  if (dlgFontSize > 0) store.SetInt(kGeneral, L"DlgFontSize", dlgFontSize);
  if (!pageFont.empty()) store.SetString(kGeneral, L"PageFont", pageFont.c_str());
  if (pageFontSize > 0) store.SetInt(kGeneral, L"PageFontSize", pageFontSize);
  for (const auto& k : kLists) SaveList(store, k.section, k.key, this->*k.field);
  // Empty binaries are skipped in the same way, and an earlier stored order or width list is kept.
  for (const auto& k : kBinaries)
    if (!(this->*k.field).empty()) store.SetBinary(k.section, k.key, (this->*k.field).data(), (this->*k.field).size());
}

void CWizardSettings::PushFolder(const std::wstring& folder) {
  if (folder.empty()) return;
  // Equal folders are removed before the insert, ignoring case: pushing "b" onto A, B, C gives b,
  // A, C, with the new spelling kept. The argument must not refer to an element of folders, since
  // the removal shifts or destroys elements before it is copied in.
  std::erase_if(folders, [&](const std::wstring& f) { return WizardSettingsSameNoCase(f, folder); });
  folders.insert(folders.begin(), folder);
}
