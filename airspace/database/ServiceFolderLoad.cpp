/*
 * Gathers new service files into one folder, tidies it and appends each listed file to the
 * database.
 */
#include "airspace/database/AirspaceContainer.h"
#include "airspace/database/AirspaceFolders.h"
#include "airspace/item/AirspaceEnvironment.h"
#include "core/lists/StrList.h"

bool CAirspaceContainer::LoadServiceFolder(std::wstring& failedPath, int& error) {
  failedPath.clear();
  error = 0;
  const std::wstring folder = GetServiceAirspaceFolder();
  MoveServiceFilesFromFlashRoot(folder);
  MoveServiceFilesFromCardRoot(folder);
  CStrList names;
  ListServiceFiles(folder, names);
  const bool airspace = AirspaceSettings().GetServiceAirspace();
  const bool notams = AirspaceSettings().GetServiceNotams();
  // Files have been taken in and tidied by now, even with both switches off; only the loading is
  // skipped.
  if (!(airspace || notams) || names.IsEmpty()) return false;
  for (int i = 0; i < names.GetSize(); ++i) {
    int e = 0;
    // A failed file does not end the loop, so the others still load.
    LoadFile(folder + names.GetAt(i), e, true, airspace, notams);
    if (e != 0) {
      error = e;
      failedPath = folder + names.GetAt(i);
    }
  }
  return true;
}
