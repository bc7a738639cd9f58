#pragma once
// The pilot's actions read from a file, one a line, done on the UI thread
// whenever it has nothing else to do: for tests and demonstrations of the
// real programs. Blank lines and lines starting with '#' are skipped.
//
// Steps every program knows:
//   tap X Y            a stylus tap at screen pixel X, Y (down, then up)
//   drag ID DX DY      a stroke from the centre of the control ID, DX, DY pixels long
//   stroke X1 Y1 X2 Y2 a stylus stroke from one screen pixel to another (down, moves, up)
//   key CODE           a hardware key press (virtual-key code, decimal or 0x..)
//   type TEXT          characters typed into the focused window
//   set ID TEXT        the active dialog's (or its page's) edit ID holds TEXT, then is left
//                      (a slider moves to the position TEXT)
//   select ID TEXT     the combo box ID chooses its item TEXT
//   check ID on|off    the check box ID is ticked or cleared by a tap
//   check ID on|off ROW   the list ID's row (its first column's text) ticked or cleared
//   press TEXT         a tap on the active dialog's visible control showing TEXT
//   softkey ID         the active dialog's command ID, as its soft key gives it
//   answer yes|no|ok|cancel|yes-to-all|no-to-all
//                      until a message or question box shows, then its button
//   wait-dialog NAME   until the active dialog has that name (or caption)
//   wait-file PATH     until the file exists on the device root
//   wait-enabled TEXT  until the active dialog shows the control TEXT enabled
//   wait-box           until a message or question box shows (left for a later step)
//   box-title          until a message or question box shows, then "box title: TITLE"
//   measure ID         the active dialog's (or its page's) control ID: its place on
//                      the screen and its text's extent in its font (PrintControlMeasure)
//   measure-under ID   as measure, for the control ID of the dialog the active one was opened over
//   caption            "caption: TEXT", the active dialog's own title
//   rows ID            "rows ID: TEXT" for each row the active dialog's combo ID offers
//   input-panel        "input panel: LEFT TOP RIGHT BOTTOM" while the docked keyboard is up, else "input panel: down"
//   shot FILE.png      the screen as a picture
//   hold X Y           a tap-and-hold at screen pixel X, Y
//   hold-row ID ROW    a tap-and-hold on row ROW of the active dialog's list ID
//   check-layout       the active dialog's layout checked (LayoutCheck.h): "layout NAME
//                      WxH: whole", else a line "layout NAME WxH control ID (...): fault" each
//                      (NAME followed by the caption in brackets where they differ)
// Each program adds its own (a derived class). A step that waits more than
// 90 s in vain (the program got on with nothing of its own meanwhile: see
// Progress), or a message box in the way of a step that does not answer
// one, fails the script: the box is cancelled and the main window closed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

class CPilotScript {
 public:
  static constexpr uint32_t kStepLimitMs = 90000;
  // However much the program gets on with, no step waits longer.
  static constexpr uint32_t kProgressLimitMs = 480000;

  virtual ~CPilotScript() = default;
  // False when the file cannot be read.
  bool Load(const std::string& path);
  // One step when it is ready; true when something was done.
  bool RunNext();
  bool Failed() const { return m_failed; }
  bool Done() const { return m_next >= m_lines.size(); }

  // The message or question box in front, or null.
  virtual plat::HWND BoxShown() const;
  // What the box says, on one line.
  virtual std::string BoxText(plat::HWND box) const;

 protected:
  // The program's own steps. Ready: false while the step must wait. Do:
  // false for a step the program does not know.
  virtual bool ProgramReady(const std::string& verb, const std::string& arg) { return true; }
  virtual bool ProgramDo(const std::string& verb, const std::string& arg) { return false; }
  // False while a picture would show the screen half drawn.
  virtual bool ShotReady() { return true; }
  // Steps that wait for something and do nothing once it is there.
  virtual bool IsWait(const std::string& verb) const {
    return verb == "wait-dialog" || verb == "wait-file" || verb == "wait-enabled" || verb == "wait-box";
  }
  // A count of what the program gets on with by itself (the fixes it has
  // taken): while it moves, a wait is not in vain, however slowly a loaded
  // machine lets the program come to what the step waits for.
  virtual uint64_t Progress() const { return 0; }
  // What the program knows of a wait that timed out, for the failure's line.
  virtual std::string WaitState(const std::string& verb) { return ""; }
  // False for a verb the program does not take: the step fails at once.
  virtual bool KnowsStep(const std::string& verb) const { return true; }
  // Steps a message box does not stop (besides answer, shot and wait-file).
  virtual bool BoxMayStay(const std::string& verb) const { return false; }
  void Fail(const std::string& why);
  // The stylus pressed at a screen point and lifted before the next step, so
  // the press is held as long as the program looks at it (a tap-and-hold).
  void HoldScreen(int x, int y);

 private:
  void SetControl(const std::string& verb, const std::string& arg);
  void DragControl(const std::string& arg);
  void HoldRow(const std::string& arg);
  // A row of a list pressed, moved onto another and lifted before the next step.
  void DragRow(const std::string& arg);
  // The screen centre of a row of the active dialog's list; false (failed) without it.
  bool RowCentre(int id, int row, plat::POINT& centre);
  bool Ready(const std::string& verb, const std::string& arg);
  void Do(const std::string& verb, const std::string& arg);
  // The step has waited too long: in vain, or at all.
  bool WaitTooLong();

  std::vector<std::string> m_lines;
  size_t m_next = 0;
  uint32_t m_waitStart = 0;
  uint32_t m_progressStart = 0;  // the last change of Progress during the wait
  uint64_t m_progress = 0;
  bool m_waiting = false;
  bool m_failed = false;
  bool m_holding = false;
  plat::POINT m_heldAt{0, 0};
};

// A line of text on one line: line breaks become blanks, runs of blanks one.
std::string OneLine(const std::wstring& text);
// The screen into a PNG file; the line said tells whether it was written.
void SaveScreenShot(const std::string& file);
// The active dialog's name when it is a dialog of the program's base, else its caption.
std::wstring ActiveDialogName();
// A tap at a screen point as the stylus gives it.
void TapScreen(int x, int y);
// A stroke from one screen point to another (down, four moves, up).
void StrokeScreen(plat::POINT from, plat::POINT to);
// The visible controls of a dialog, those of its shown pages included.
std::vector<plat::HWND> ShownControls(plat::HWND dialog);
// The active dialog's visible control whose text is text (a "&&" shown as "&"), or null.
plat::HWND FindShownControl(const std::wstring& text);
// "measure ID: LEFT TOP RIGHT BOTTOM TEXTWIDTH TEXTHEIGHT": the control's
// rectangle on the screen and the extent of its text (its longest line) in
// its own font; false when there is no such control.
bool PrintControlMeasure(plat::HWND control, int id);
// "rows ID: TEXT" a row of the active dialog's (or its shown page's) combo
// ID; false when there is no such combo.
bool PrintComboRows(int id);
// The active dialog's layout faults said, a line each.
void PrintLayoutFaults();
// A list view's rows: the first columns' texts, joined by " | ".
std::vector<std::wstring> ListRowTexts(plat::HWND list, int columns);
