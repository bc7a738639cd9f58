/*
 * Gathers the separate template registrations of the waypoint dialogs behind a single call.
 */
#include "dialogs/waypoint/WaypointDialogs.h"

#include "dialogs/waypoint/filter/WpFilterSheet.h"

void RegisterWaypointDialogTemplates() {
  RegisterGotoTemplates();
  RegisterWindTemplates();
  RegisterWpDetailTemplates();
  RegisterWpEditTemplates();
  RegisterUtmTemplates();
  RegisterWpFilterTemplates();
}
