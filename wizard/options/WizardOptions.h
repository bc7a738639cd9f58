#pragma once
// The options sheet of the wizard's pages ("Options" on the soft keys): the
// waypoint file, the declared task's options and the user interface.
class CWizard;
class CWnd;

namespace wizopt {

enum EOptionsPage : int { kFilesPage = 0, kTaskOptionsPage = 1, kUiPage = 2 };

// The sheet over the page; true when the pilot left it with OK.
bool OpenOptionsSheet(CWizard& wizard, CWnd* parent, int startPage);
// The templates of the sheet's pages.
void RegisterOptionsTemplates();

}  // namespace wizopt
