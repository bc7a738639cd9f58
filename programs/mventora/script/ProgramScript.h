#pragma once
// mventora's steps of the pilot's script (CPilotScript), besides the steps
// every script knows (tap, key, type, answer, wait-dialog, shot):
//   command ID         the command, as a menu item or key gives it to the frame
//   button N           a tap on the command bar's button N (1 to 5)
//   tap-map LAT LON    a tap on the map view where it shows that place (degrees)
//   wait-notice TEXT   until a notice whose title or text holds TEXT is queued
//   tap-notice N, wait-no-notice TEXT, print-clock: NoticeSteps.h
//   wait-fix, print-fix: FixSteps.h
//   choose TEXT        in a menu: taps "Next>" until the item TEXT shows, then the item
//   wait-page N        until the frame shows page N (-2 info, -1 statistics, 0, 1 the maps)
//   wait-navbox TEXT   until a shown navbox says TEXT ("TITLE: LINE1 LINE2")
//   hold-navbox TITLE  a tap-and-hold in the middle of the shown navbox TITLE
//   wait-view NAME     until the map view shows NAME ("thermal" or "map")
//   wait-map           until the "Map" thread has drawn a picture of the map
//   hold-map           until the "Map" thread is held in a step for the rest of
//                      the run, as by a hung render (the exit then leaves it)
//   wait-command-bar shown|hidden   until the frame's command bar is so
//   column N           a tap on the header of the active dialog's list column N (0 the first)
//   wait-text TEXT     until the active dialog shows a control (or list row) whose text holds TEXT
//   wait-target KIND NAME  until the "Target" thread holds the navigation target NAME of KIND
//   wait-drivers       until the driver libraries beside the program are listed
//   wait-progress N    until a progress bar of the active dialog stands at N or more
//   pick ID TEXT       the list ID's first row holding TEXT selected and focused
//   press-id ID        a tap on the active dialog's (or its page's) control ID
//   tap-row ID TEXT    a stylus tap on the list ID's first row holding TEXT
//   slide ID N         the slider ID moved to N
//   print              the active dialog's name and what it shows (else the
//                      frame's page, its buttons' labels, the map page's navboxes,
//                      its other visible screen items by name, its view and zoom)
#include <string>

#include "programs/mventora/script/FixSteps.h"

#include "app/ui/script/PilotScript.h"

class CProgramScript : public CPilotScript {
 protected:
  CFixWait m_fixWait;

  bool ProgramReady(const std::string& verb, const std::string& arg) override;
  bool ProgramDo(const std::string& verb, const std::string& arg) override;
  bool IsWait(const std::string& verb) const override;
};

// What a dialog shows, a line each: its name, then each visible text, a
// check box as "[x] text" or "[ ] text", a radio button as "(o) text" or "( ) text", a disabled control with "(off)".
void PrintDialog(plat::HWND dialog, const std::wstring& name);
