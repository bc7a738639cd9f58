#pragma once
// The three quick buttons of the recent navigation targets before the newest
// (1083 the last but one, 1085 and 1086 older ones), as the go-to dialog and
// the cursor-info pages show them: enabled only for an entry, named by its
// display name cut to fit, and coloured by reachability from a fix (green
// with the current MacCready, yellow at best glide).
#include <cstdint>
#include <memory>

#include "platform/os/types.h"

class CFlatButton;
class CGpsFix;
class CRecentTarget;
class CRecentTargets;
class CWnd;

inline constexpr int kRecentTargetButtonIds[3] = {1083, 1085, 1086};

class CRecentTargetButtons {
 public:
  CRecentTargetButtons();
  ~CRecentTargetButtons();

  // Subclasses the three buttons of the dialog, 3-D look; remembers their colour.
  void Attach(CWnd* dialog);
  // Enables and names the buttons from the list.
  void Show(const CRecentTargets& recent);
  // Back to the remembered colour, or by reachability from the fix (null: none).
  void Colour(const CRecentTargets& recent, const CGpsFix* fix);
  // The entry of the button (0, 1, 2 for 1083, 1085, 1086; -1 for another id), or null.
  static CRecentTarget* Entry(const CRecentTargets& recent, int buttonId);
  static int IndexOf(int buttonId);
  CFlatButton& Button(int index) { return *m_buttons[index]; }

 private:
  std::unique_ptr<CFlatButton> m_buttons[3];
  plat::COLORREF m_default = 0;
};
