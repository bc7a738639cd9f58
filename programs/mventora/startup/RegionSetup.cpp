/*
 * Leads the pilot through the language and region dialogs of a new profile. Both dialogs run
 * through the onScreen callback. Only the region decides the result, and its dialog is handed the
 * profile archive to work on.
 */
#include "programs/mventora/startup/RegionSetup.h"

#include "config/AppSettingsStore.h"
#include "core/locale/Localization.h"
#include "core/locale/StoredLanguage.h"
#include "core/settings/ProfileArchive.h"
#include "dialogs/app/profiles/SelectDlg.h"
#include "core/lists/StrList.h"
#include "platform/ui/message/messages.h"
#include "programs/mventora/Console.h"

namespace {

// Counts only languages whose fonts are present, since a choice among unreadable ones is no
// choice. Table entries without an attached object are skipped.
int OfferedLanguages() {
  const CStrList& table = g_localization.GetLanguageTable();
  int offered = 0;
  for (int i = 0; i < table.GetSize(); ++i) {
    const auto* entry = static_cast<const CLanguageEntry*>(table.GetObject(i));
    if (entry && CLocalization::HasLanguageFonts(entry->code)) ++offered;
  }
  return offered;
}

}  // namespace

bool RunRegionSetup(CProfileArchive& archive, CAppSettingsStore& store, const OnScreenRunner& onScreen) {
  // This dialog object is never shown; it only tells whether region data exists.
  if (!onScreen || !CSelectDlg(nullptr, CSelectDlg::kRegion, &archive).HasRegionFolder()) return false;
  if (OfferedLanguages() > 1) {
    const int chosen = onScreen([] { return static_cast<int>(CSelectDlg(nullptr, CSelectDlg::kLanguage, nullptr).DoModal()); },
                                plat::IDCANCEL);
    // Cancelling here keeps the current language and still goes on to the region.
    if (chosen == plat::IDOK) Say(L"set-up: language " + SelectStoredLanguage(g_localization, store));
  }
  const int chosen = onScreen(
      [&archive] { return static_cast<int>(CSelectDlg(nullptr, CSelectDlg::kRegion, &archive).DoModal()); }, plat::IDCANCEL);
  if (chosen != plat::IDOK) return false;
  std::wstring waypoints;
  // Read back from the archive after the dialog, for the console message only.
  archive.GetString(waypoints, L"System", L"FileWaypoints", L"");
  Say(L"set-up: region " + waypoints);
  return true;
}
