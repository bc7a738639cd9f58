// Loading and saving the whole profile.
#include <cmath>
#include <cstdio>
#include <vector>

#include "config/profile/ProfileFontScale.h"
#include "config/profile/ProfileHooks.h"
#include "config/profile/ProfileIo.h"
#include "config/profile/ProfileSections.h"
#include "config/settings/Settings.h"
#include "core/settings/XmlProfileArchive.h"
#include "core/text/Version.h"
#include "core/text/FormatText.h"
#include "platform/os/system/speaker_volume.h"

namespace {

constexpr const wchar_t* kTemplateVersion = L"6.00.001";

// A profile with no version at all counts as too old, as does one that compares below 2.0.
bool TooOld(const std::wstring& version) { return version.empty() || CompareVersion(version, L"2.0", 0) < 0; }

// The sound output's volume for a refresh before saving.
int32_t QueryDeviceVolume() { return static_cast<int32_t>(std::lround(plat::GetSpeakerVolume())); }

}  // namespace

// Checks the root name and version before any setting is touched, then fills the settings under
// the write lock and hands the task and target to their stores after releasing it. firstLoad is
// cleared only when the load succeeds, so a refused profile leaves the next attempt still a first
// load.
CSettings::ProfileLoad CSettings::LoadProfile(uint8_t& firstLoad, const std::wstring& profileName) {
  CXmlProfileArchive* archive = profileArchive;
  if (!archive) return ProfileLoad::kNoArchive;
  const bool mainLoad = IsMain();
  // Both returns below clear this mark again; a new early return has to do the same, or the
  // profile stays marked as loading.
  if (mainLoad) SetMarkLoadingProfile(profileName);
  std::wstring version;
  archive->GetString(version, L"Version", L"Version", L"");
  const bool isTemplate = archive->GetBool(L"System", L"IsTemplate", false);
  const bool wrongRoot = archive->GetRootName() != L"CONFIG";
  // A template may have an old version or none, but even a template must have the CONFIG root.
  if (wrongRoot || (TooOld(version) && !isTemplate)) {
    if (mainLoad) SetMarkLoadingProfile(L"");
    // While this is set SaveProfileFile does nothing, which keeps the refused file as it was. The
    // next accepted load clears it.
    m_profileRefused = true;
    TellUser(wrongRoot ? L"The file " + profileName + L" is not a profile and was not read. It will not be overwritten."
                       : L"The profile " + profileName + L" is of version " + (version.empty() ? L"(none)" : version) +
                             L", older than 2.0, and was not read. It will not be overwritten.");
    return ProfileLoad::kRefused;
  }
  m_profileRefused = false;
  {
    auto lock = WriteLock();
    CProfileIo io(*archive, false);
    ExchangeSystem(io, *this, mainLoad);
    std::vector<uint8_t> menu;
    // Only a template can still be too old here. If it brings a menu of its own, the menu version
    // is set after ExchangeSystem so that this value stands.
    if (TooOld(version) && archive->GetBinary(L"System", L"Menu", menu)) system.menuVersion = kTemplateVersion;
    ExchangeInputAndWarnings(io, *this, mainLoad);
    for (int i = 0; i < kPageCount; ++i) {
      // Pages are counted from 0 in memory and from 1 in the profile, so m_pages[0] uses the
      // suffix "1".
      ExchangePage(io, m_pages[i], std::to_wstring(i + 1));
      if (isTemplate) m_pages[i].autoPlaceNavBoxes = 0;
    }
    ExchangeDialogsAndTask(io, *this, firstLoad != 0);
    ExchangeLoggerAndHardware(io, *this);
    // Zero stands for an unknown scale and makes RescaleProfileFonts leave the fonts alone.
    int32_t savedScale = 0;
    io.Int(L"System", L"FontScale", savedScale);
    // Has to follow the reading of the common fonts and of every page, since it multiplies the
    // heights now in memory.
    RescaleProfileFonts(*this, savedScale);
  }
  // The lock's block has ended, so the store does its work without holding up readers of the
  // settings.
  if (IProfileTaskStore* store = GetProfileTaskStore()) store->LoadTask(*archive);
  if (mainLoad) {
    IProfileTargetStore* target = GetProfileTargetStore();
    // Later loads keep the current target; only the first load of the main settings asks the store
    // for one.
    if (firstLoad && target) target->LoadTarget(*archive);
    SetMarkLoadingProfile(L"");
  }
  firstLoad = 0;
  return ProfileLoad::kLoaded;
}

// Fills the archive in memory; SaveProfileFile is what writes it to disk. The sections go through
// the same Exchange functions as in LoadProfile, so a key added there is both read and written. If
// the archive is missing or cannot be created, refresh keeps its value.
void CSettings::SaveProfile(uint8_t& refresh) {
  CXmlProfileArchive* archive = profileArchive;
  if (!archive || !archive->Create(L"CONFIG")) return;
  // A device that cannot say its volume leaves the pilot's setting as it is.
  if (refresh && IsMain() && QueryDeviceVolume() >= 0) SetSpeakerVolumeSetting(QueryDeviceVolume());
  CProfileIo io(*archive, true);
  ExchangeSystem(io, *this, false);
  ExchangeInputAndWarnings(io, *this, false);
  for (int i = 0; i < kPageCount; ++i) ExchangePage(io, m_pages[i], std::to_wstring(i + 1));
  ExchangeDialogsAndTask(io, *this, false);
  ExchangeLoggerAndHardware(io, *this);
  // The font heights were written unchanged, so this number is what lets a later load convert
  // them: saved at 150 and loaded at 100, they shrink by 100/150.
  int32_t scale = CurrentFontScale();
  io.Int(L"System", L"FontScale", scale);
  if (IProfileTargetStore* target = GetProfileTargetStore()) target->SaveTarget(*archive);
  refresh = 0;
}

// Returns false without touching the archive when the last profile was refused or unreadable, so
// defaults never replace a file the user may still want.
bool CSettings::SaveProfileFile(const std::wstring& path, uint8_t& refresh) {
  if (m_profileRefused || !profileArchive) return false;
  SaveProfile(refresh);
  return profileArchive->Save(path);
}

// Sets the same flag as a refused load, so saving stays blocked until some profile loads
// successfully.
void CSettings::MarkProfileUnreadable(const std::wstring& path) {
  m_profileRefused = true;
  TellUser(L"The profile " + path + L" cannot be read. The settings start from their defaults and the file "
           L"will not be overwritten.");
}

void CSettings::DeleteProfileSections() {
  CXmlProfileArchive* archive = profileArchive;
  if (!archive) return;
  static const wchar_t* const kSections[] = {
      L"System", L"Units",   L"SerialReader", L"SimReader", L"FileReader",    L"Fonts", L"FlightProps", L"Vario",
      L"Warnings", L"DlgGoto", L"DlgFile",   L"DlgRadar",  L"Command",       L"AltClrSchemes", L"TaskOptions",
      L"Task",   L"Acro",    L"Loger",        L"Team",      L"Zoom",          L"Radar", L"Hardware",  L"Target",
      L"ThermalAssistant"};
  for (const wchar_t* section : kSections) archive->DeleteEntry(section, nullptr);
  static const wchar_t* const kPageSections[] = {L"Map",  L"Radar", L"Fonts",    L"MapPaint", L"NavBoxes", L"Flight",
                                                 L"Task", L"Points", L"Airspace", L"Notam",    L"Symbols"};
  // Builds the same 1-based names that ExchangePage is given, from "Map1" up to the suffix
  // kPageCount.
  for (int page = 1; page <= kPageCount; ++page) {
    for (const wchar_t* base : kPageSections) {
      archive->DeleteEntry(FormattedText(L"%ls%d", base, page).c_str(), nullptr);
    }
  }
}

void CSettings::ResetSessionGlobals() { SetHistSizeSetting(-1); }
