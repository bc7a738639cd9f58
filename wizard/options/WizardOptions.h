#pragma once
// The options sheet of the wizard's pages ("Options" on the soft keys): the
// units, the waypoint file, the declared task's options and the user interface.
class CWizard;
class CWnd;

namespace wizopt {

enum EOptionsPage : int { kUnitsPage = 0, kFilesPage = 1, kTaskOptionsPage = 2, kUiPage = 3 };

// The sheet over the page; true when the pilot left it with OK (the page's
// units are then the wizard's).
bool OpenOptionsSheet(CWizard& wizard, CWnd* parent, int startPage);
// The templates of the sheet's pages.
void RegisterOptionsTemplates();

}  // namespace wizopt
