#pragma once
// The waypoint dialogs the frame's commands open, and their templates.
#include "dialogs/waypoint/GotoDlg.h"
#include "dialogs/waypoint/WindDlg.h"
#include "dialogs/waypoint/detail/WpDetailDlg.h"
#include "dialogs/waypoint/edit/WpEditDlg.h"
#include "dialogs/waypoint/utm/UtmDlg.h"

// Templates and soft-key bars of every waypoint dialog; once at start-up.
void RegisterWaypointDialogTemplates();
