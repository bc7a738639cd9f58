#pragma once
// What the rest of the program opens of the airspace dialogs: the NOTAM
// list (the frame's command 30361) and the details of one entry of an
// airspace enumeration (the cursor-info airspace page's "View").
class CWnd;
class CAirspaceEnum;

void RegisterAirspaceDialogTemplates();
void RunNotamList(CWnd* parent);
// 1 when the pilot closed it (the caller repaints its list: a pause may have changed).
int RunAirspaceDetails(CWnd* parent, CAirspaceEnum* airspaces, int index);
