#include "dialogs/waypoint/WaypointDialogs.h"

void RegisterWaypointDialogTemplates() {
  RegisterGotoTemplates();
  RegisterWindTemplates();
}
