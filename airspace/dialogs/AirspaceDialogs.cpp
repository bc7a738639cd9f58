/*
 * Puts the template registration of the airspace dialogs behind one call, and runs the NOTAM list
 * and the details modally as local objects, so that each exists only until its DoModal returns.
 */
#include "airspace/dialogs/AirspaceDialogs.h"

#include "airspace/dialogs/AirspaceDetailsDlg.h"
#include "airspace/dialogs/AirspaceEditDlg.h"
#include "airspace/dialogs/NotamFilterDlg.h"
#include "airspace/dialogs/NotamsDlg.h"

void RegisterAirspaceDialogTemplates() {
  RegisterAirspaceEditTemplates();
  RegisterAirspaceDetailsTemplates();
  RegisterNotamTemplates();
  RegisterNotamFilterTemplates();
}

void RunNotamList(CWnd* parent) {
  CNotamsDlg notams(parent);
  notams.DoModal();
}

int RunAirspaceDetails(CWnd* parent, CAirspaceEnum* airspaces, int index) {
  CAirspaceDetailsDlg details(parent, airspaces, index);
  return static_cast<int>(details.DoModal());
}
