#pragma once
// The whole configuration of mVentora in one object: user interface
// switches, files, sounds, warnings, input sources, fonts, flight and task
// options, default zones, logger, team code, traffic, hardware, vario audio,
// thermal assistant and the two map pages. Two instances live while the
// program runs: the main settings (loaded from and saved to the profile) and
// a defaults copy the settings sheet edits.
//
// Threads: only the UI thread writes, and it does so inside WriteLock() when
// the value may be read elsewhere (profile load, the sheet's apply, flight
// properties). The UI thread reads fields directly. Any other thread copies
// what it needs with Read() (a shared lock), so it never sees half an update:
// a text being replaced, or one field of a group from before a change and
// the next from after. The polar publishes its derived figures on its own.
// The current page index has its own lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "config/mappage/MapPage.h"
#include "config/settings/SettingsGroups.h"
#include "core/style/FontDesc.h"
#include "core/style/PenBrush.h"
#include "polar/GliderPolar.h"

class CXmlProfileArchive;
class CStateArchive;
class CAppSettingsStore;
class CMapSym;

enum GeneralStyle : int32_t {
  kStylePending,  // zoom text and symbol fills while the "Map" thread has changes pending
  kStyleOutline,  // outline pen of screen items
  kStyleBlue,
  kStyleRed,
  kStyleGreen,
  kStyleOrange,
  kStyleBlue2,
  kGeneralStyleCount,
};

enum SettingsFont : int32_t { kFontStatSmall, kFontStatLarge, kFontListItem, kFontToolZoom, kSettingsFontCount };

class CSettings {
 public:
  static constexpr int kPageCount = 2;

  explicit CSettings(bool mainInstance);
  virtual ~CSettings();
  CSettings(const CSettings&) = delete;
  CSettings& operator=(const CSettings&) = delete;

  bool IsMain() const { return m_main; }
  CMapPage& GetPage(int index) { return m_pages[index]; }
  const CMapPage& GetPage(int index) const { return m_pages[index]; }

  // Exclusive for a writer whose values other threads may read; shared for
  // those threads while they copy.
  std::unique_lock<std::shared_mutex> WriteLock() { return std::unique_lock<std::shared_mutex>(m_fieldLock); }
  std::shared_lock<std::shared_mutex> ReadLock() const { return std::shared_lock<std::shared_mutex>(m_fieldLock); }
  // A copy of one group (or field) taken under the shared lock.
  template <class T>
  T Read(T CSettings::*member) const {
    auto lock = ReadLock();
    return this->*member;
  }

  // Persistent flags of the application settings store, "Flags" section.
  static void SetAppStore(CAppSettingsStore* store);
  // Null before start-up registered it.
  static CAppSettingsStore* GetAppStore();
  static int32_t GetAutoOffEnabled();
  static int32_t GetBugMask();
  static int32_t GetExitPowerState();
  static int32_t GetRecoverFlag();
  static bool SetRecoverFlag(int32_t state);
  static std::wstring GetMarkLoadingProfile();
  static bool SetMarkLoadingProfile(const std::wstring& profile);
  static std::wstring GetOpeningPortProfile();
  static bool SetOpeningPortProfile(const std::wstring& profile);
  static std::wstring GetLoadingMaps();
  static bool SetLoadingMaps(const std::wstring& maps);
  static void GetLogerFile(std::wstring& file, int32_t& ext);
  static bool SetLogerFile(const std::wstring& file, int32_t ext);

  // The current page: -2 info, -1 statistics, 0 and 1 the map pages. Read
  // and written under the one settings lock both instances share.
  enum PageIndex : int32_t { kInfoPage = -2, kStatisticsPage = -1, kMapPage1 = 0, kMapPage2 = 1 };
  bool GetCurrentPage(CMapPage*& page);
  // Map page 1 when no map page is current.
  bool GetCurrentOrFirstPage(CMapPage*& page);
  int32_t GetPageIndex() const;
  int32_t GetPreviousPageIndex() const;
  bool GetCurrentPageAndIndex(int32_t& index, CMapPage*& page);
  // Wraps below -2 to 1 and above 1 to -2; the map page left is remembered.
  void SetPageIndex(int32_t index);
  // The index read from a profile: negative is map page 1, beyond the pages the last.
  void SetLoadedPageIndex(int32_t stored);
  // Page commands: +1/-1 steps with the transition effect, the next map page.
  void StepPage(int32_t step);
  void NextMapPage();
  // One zoom level in (-1) or out (+1) on the current map page; false when
  // nothing changed.
  bool StepZoom(int32_t direction);
  static CMapSym* FindSym(int32_t id, CMapPage* page);

  // What the map view does on a page or zoom change, registered at start-up.
  struct IViewHooks {
    virtual ~IViewHooks() = default;
    virtual void ShowPageTransition(int32_t direction) = 0;
    virtual void PageChanged() = 0;  // apply the change mask, refresh and repaint
    virtual void ZoomChanged() = 0;  // apply change mask 1
  };
  static void SetViewHooks(IViewHooks* hooks);

  // Copies every setting of source except the profile archive, the state
  // archive and the general styles after the first; pages are copied with
  // CopyPage. The target's screen items are new objects of its own.
  void AssignFrom(const CSettings& source);

  // The whole profile through profileArchive. A file below version 2.0
  // that is not a template is refused: nothing is read, the user is told,
  // and SaveProfileFile will not overwrite it. firstLoad (1 at start-up)
  // enables the command tables and the target and is cleared.
  enum class ProfileLoad { kLoaded, kRefused, kNoArchive };
  ProfileLoad LoadProfile(uint8_t& firstLoad, const std::wstring& profileName);
  // Builds a new document in profileArchive; refresh asks the device for the
  // speaker volume first and is cleared.
  void SaveProfile(uint8_t& refresh);
  // SaveProfile, then the document into the file (old or new content, never
  // a broken file); false without writing when the file was refused.
  bool SaveProfileFile(const std::wstring& path, uint8_t& refresh);
  bool IsProfileRefused() const { return m_profileRefused; }
  // A profile file that exists but cannot be read counts as refused too.
  void MarkProfileUnreadable(const std::wstring& path);
  bool IsParaglider() const { return polar.gliderClass == 10; }
  bool IsHangGlider() const { return polar.gliderClass >= 11 && polar.gliderClass <= 13; }
  void DeleteProfileSections();
  static void ResetSessionGlobals();

  // The menu list: 32-bit command ids one after the other.
  std::vector<uint32_t> GetMenuIds() const;
  void AddMenuId(uint32_t id);

  // The four program-wide fonts back to their defaults, the file height with them.
  void ResetGlobalFonts() {
    SetFontDefaults();
    fileHeight = 0;
  }

  // Pilot plus co-pilot mass of the polar, unset without a pilot mass.
  double GetCrewWeight() const { return polar.GetCrewMass(); }

  // Changes the next apply must act on (0x1000: recalculate the polar with
  // notice), collected by the settings pages; the UI thread's only.
  void AddPendingChanges(uint32_t bits) { m_pendingChanges |= bits; }
  // The collected bits, cleared.
  uint32_t TakePendingChanges() { return std::exchange(m_pendingChanges, 0u); }

  // Object header
  CXmlProfileArchive* profileArchive = nullptr;  // not owned
  std::unique_ptr<CStateArchive> stateArchive;
  CFontDesc defaultFont;
  CPenBrush styles[kGeneralStyleCount];

  CSystemSettings system;
  CGliderPolar polar;
  CWarningSettings warnings;
  int32_t lcid = 0;
  CInputSettings input;
  CFontDesc fonts[kSettingsFontCount];
  int32_t fileHeight = 0;
  CFlightPropSettings flightProps;
  CTaskOptionSettings taskOptions;
  CZoneDefaults zones[kZoneCount];
  CAcroSettings acro;
  CLoggerSettings logger;
  CTeamSettings team;
  CRadarSettings radar;
  CFanetSettings fanet;
  CHardwareSettings hardware;
  CDialogStateSettings dialogs;
  CThermalAssistantSettings thermalAssistant;

 private:
  void SetHeaderDefaults();
  void SetScreenDefaults();
  void SetFontDefaults();
  void SetZoneDefaults();
  void SetPenDefaults();
  void SetPageIndices(int32_t index, int32_t previous);

  bool m_main;
  int32_t m_pageIndex = 0;
  int32_t m_previousPageIndex = 0;
  bool m_profileRefused = false;
  uint32_t m_pendingChanges = 0;
  CMapPage m_pages[kPageCount];
  mutable std::shared_mutex m_fieldLock;
};

// The live settings and the defaults copy, made by CreateGlobalSettings.
extern CSettings* g_settings;
extern CSettings* g_defaultSettings;

// Makes both instances and registers what reads them elsewhere (the recovery
// interval, the crew masses of every polar).
void CreateGlobalSettings();
void DeleteGlobalSettings();

// Copies a page onto another: defaults first (with new screen items), then
// every setting, each source item's settings onto the target item of the
// same id, and the drawing order when both have as many entries.
void CopyPage(CMapPage& target, const CMapPage& source);
void CopyStyleTable(ZoomStyle* target, const ZoomStyle* source);
void CopyAirspaceStyles(CMapPage& target, const CMapPage& source);
void CopyWaypointLabels(CMapPage& target, const CMapPage& source);

// The speaker volume in percent of the live settings (the main instance sets 60).
void SetSpeakerVolumeSetting(int32_t percent);
int32_t GetSpeakerVolumeSetting();
