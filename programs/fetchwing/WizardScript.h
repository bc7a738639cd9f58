#pragma once
// Page actions read from a file, one a line, done as the pilot would do them
// whenever the UI has nothing else to do; for tests and demonstrations. What
// the pages and message boxes say is printed as it is seen.
//
//   device NAME        choose the device type
//   interface TEXT     type the interface and leave the field
//   param TEXT         choose the parameters
//   vario on|off       the variometer box
//   actions N,N,..     check exactly these actions
//   folder PATH        the target folder of the flights
//   select all|none|I,J..  the flight rows (in the list's order)
//   sort COLUMN        tap a column header (0 date .. 4 duration)
//   key CODE           a hardware key (the settings' HWKey1 .. HWKey4 jump)
//   next | back | exit the soft keys
//   wait-next          until Next is enabled on the shown page
//   wait-page NAME     until the page of that name is shown
//   wait-status TEXT   until the progress page's status holds the text
//   answer yes|no|ok   until a message box shows, then the button
//   print              the shown page's name and texts
//   shot FILE.png      the screen as a picture
#include <functional>
#include <string>
#include <vector>

#include "platform/os/types.h"

class CWizard;

class CWizardScript {
 public:
  static constexpr uint32_t kStepLimitMs = 90000;

  // False when the file cannot be read.
  bool Load(const std::string& path);
  // One step when it is ready; true when something was done. wizard: the
  // running one or null.
  bool RunNext(CWizard* wizard);
  bool Failed() const { return m_failed; }
  bool Done() const { return m_next >= m_lines.size(); }

 private:
  bool Ready(const std::string& verb, const std::string& arg, CWizard* wizard);
  void Do(const std::string& verb, const std::string& arg, CWizard* wizard);
  void Fail(const std::string& why);

  std::vector<std::string> m_lines;
  size_t m_next = 0;
  uint32_t m_waitStart = 0;
  bool m_waiting = false;
  bool m_failed = false;
};

// Prints what the shown page says: its name, then each visible text.
void PrintPage(plat::HWND page, const std::wstring& name);
