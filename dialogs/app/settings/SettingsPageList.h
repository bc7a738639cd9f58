#pragma once
// The one list of the settings sheet's pages: every page number with its
// menu text, in the order the sheet adds them and the page menu lists them,
// and how the page is made. A page not built yet has no maker: the sheet
// leaves it out and its menu row shows disabled.
#include <cstdint>
#include <memory>
#include <span>

class CDeviceManager;
class CSettings;
class CUnitConverter;
class CVtxPropPage;

struct SSettingsPageContext {
  CSettings& settings;
  CUnitConverter& units;  // the pilot's units while the sheet is open
  CDeviceManager* devices = nullptr;  // null without one
  CUnitConverter* chosenUnits = nullptr;  // the Units page's choice on OK; null: kept by the page alone
  int32_t runningSource = -1;  // the Reader's source kind (System/Reader's values); -1: the stored one
};

struct SSettingsPageEntry {
  int32_t number;  // stable: stored in user menus and passed with the Settings command
  int32_t textId;
  const wchar_t* title;
  std::unique_ptr<CVtxPropPage> (*make)(const SSettingsPageContext&);  // null: not built yet
  const wchar_t* builtBy;  // who builds it when make is null
};

std::span<const SSettingsPageEntry> SettingsPageList();
// The entry of a page number; null for none.
const SSettingsPageEntry* FindSettingsPage(int32_t number);
// Every built page's templates; once at start-up.
void RegisterSettingsPageTemplates();

inline constexpr int32_t kLastMapPageNumber = 7;  // 0..7 edit the current map page
