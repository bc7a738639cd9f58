/*
 * Asks the pilot what to do after a failed start, a failed port opening or a missing flights
 * folder. The first two compare a profile path kept in the application's store with the one now
 * starting. MarkPortOpening writes the port's mark, and a mark still there at the next start means
 * the opening never finished.
 */
#include "programs/mventora/startup/StartupQuestions.h"

#include "config/AppSettingsStore.h"
#include "core/io/FileSystem.h"
#include "core/geo/UnitNames.h"

namespace {
// Written before the Reader thread starts and after it ended; read by it.
CAppSettingsStore* g_markStore = nullptr;
std::wstring g_markProfile;

// Ignores case, and an empty path on either side never matches, so a cleared mark asks nothing.
bool SameProfile(const std::wstring& marked, const std::wstring& profilePath) {
  return !profilePath.empty() && !marked.empty() && ToUpperText(marked) == ToUpperText(profilePath);
}
}  // namespace

bool AskResetSettings(CAppSettingsStore& store, const std::wstring& profilePath, const StartupAsk& ask) {
  // The question is put only when the mark matches. On a No the mark stays as it is.
  if (!SameProfile(store.GetMarkLoadingProfile(), profilePath) || !ask(kFailedStartQuestion)) return false;
  store.SetMarkLoadingProfile(L"");
  return true;
}

bool AskSimulatorInstead(CAppSettingsStore& store, const std::wstring& profilePath, int inputMode,
                         const StartupAsk& ask) {
  const bool failed = (inputMode == 0 || inputMode == 1) && SameProfile(store.GetOpeningPortProfile(), profilePath);
  const bool simulator = failed && ask(kFailedConnectionQuestion);
  // Runs whatever the answer was, and also clears a mark left by another profile or found with
  // another input mode.
  if (!store.GetOpeningPortProfile().empty()) store.SetOpeningPortProfile(L"");
  return simulator;
}

bool AskForFlightsFolder(const std::function<std::wstring()>& folder, const StartupAsk& ask,
                         const std::function<void()>& choose) {
  // A folder that can be made is made: the logger would make it at the first fix anyway.
  auto there = [&folder] {
    // The path is fetched anew on each pass, since choose may have changed it.
    const std::wstring path = folder();
    return !path.empty() && (FolderExists(path) || CreateFolderPath(path));
  };
  while (!there()) {
    if (!ask(kFlightsFolderQuestion)) return false;
    choose();
  }
  return true;
}

void SetPortMarkTarget(CAppSettingsStore* store, const std::wstring& profilePath) {
  g_markStore = store;
  g_markProfile = profilePath;
}

void MarkPortOpening(bool opening) {
  // Does nothing until a target with a profile path is set. False writes an empty path, which
  // removes the mark.
  if (g_markStore && !g_markProfile.empty()) g_markStore->SetOpeningPortProfile(opening ? g_markProfile : L"");
}
