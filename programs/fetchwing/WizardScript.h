#pragma once
// The wizard's page actions for the pilot's script (CPilotScript): what the
// pages and message boxes say is printed as it is seen.
//
//   device NAME        choose the device type
//   interface TEXT     type the interface and leave the field
//   param TEXT         choose the parameters
//   vario on|off       the variometer box
//   actions N,N,..     check exactly these actions
//   folder PATH        the target folder of the flights
//   field ID TEXT      types the text into the shown page's field (a combo's edit too)
//   command ID         a button of the shown page
//   frame-command ID   a command to the main frame (the about box 57664, the device test 32771)
//   arrow left|right|up|down  an arrow key to the focused control
//   sheet-page N       the options sheet's page N (0 units, 1 files, 2 task options, 3 UI)
//   file PATH          the waypoint page's file name (waits for that page)
//   select all|none|I,J..  the flight rows (in the list's order)
//   sort COLUMN        tap a column header (0 date .. 4 duration)
//   key CODE           a hardware key (the settings' HWKey1 .. HWKey4 jump)
//   next | back | exit the soft keys' commands (set-up: posted, not tapped)
//   tap-key next|back|exit|options|ok|cancel  a tap on the drawn soft key of the
//                      shown page or the options sheet (waits until its bar shows it enabled)
//   wait-next          until Next is enabled on the shown page
//   wait-page NAME     until the page of that name is shown
//   wait-status TEXT   until the progress page's status holds the text
//   wait-text TEXT     until a text of the shown page holds the text
//   wait-progress N    until the progress bar reaches N
//   print              the shown page's name and texts
//   measure ID         the screen rectangle of the shown page's (or option page's) control
// and the steps every script knows (answer, shot, tap, type, press, wait-dialog, wait-file).
#include <string>

#include "app/ui/script/PilotScript.h"
#include "platform/os/types.h"

class CWizard;

class CWizardScript : public CPilotScript {
 public:
  // The running wizard or null, before each step.
  void SetWizard(CWizard* wizard) { m_wizard = wizard; }

 protected:
  bool ProgramReady(const std::string& verb, const std::string& arg) override;
  bool ProgramDo(const std::string& verb, const std::string& arg) override;
  bool IsWait(const std::string& verb) const override;

 private:
  // The soft key's centre on the screen when the shown page's bar draws it enabled.
  bool SoftKeyShown(const std::string& name, plat::POINT& centre) const;

  CWizard* m_wizard = nullptr;
};

// Prints what the shown page says: its name, then each visible text.
void PrintPage(plat::HWND page, const std::wstring& name);
