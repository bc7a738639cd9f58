/*
 * Replaces the contents of the shared waypoint and route containers with those of one file, after
 * showing a splash status. Both are emptied before loading and again after a failed load, so
 * nothing half-read stays behind.
 */
#include "wizard/app/WaypointFile.h"

#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "wizard/app/WizardSplash.h"

bool LoadWizardWaypoints(const std::wstring& path) {
  CWpContainerBase* waypoints = GetWpContainer();
  CRteContainerBase* routes = GetRteContainer();
  WizardSplashStatus(45147, L"Loading waypoints...");
  routes->RemoveAll();
  waypoints->RemoveAll();
  if (path.empty()) return true;
  int32_t count = 0;
  // The count filled in by LoadFile is also the number shown in the error message.
  if (waypoints->LoadFile(path, count, false)) return true;
  waypoints->RemoveAll();
  routes->RemoveAll();
  AfxMessageBox(FormattedText(TranslatedText(0, L"Error loading file %s (%d)").c_str(), path.c_str(), count),
                plat::MB_OK | plat::MB_ICONERROR);
  return false;
}
