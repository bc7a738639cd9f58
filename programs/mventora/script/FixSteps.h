#pragma once
// Script steps on the receiver's fixes:
//   wait-fix    until a fix from the receiver comes that is newer than the
//               one current when the step began (a synthetic one does not count)
//   print-fix   "fix S": the current fix's time in seconds, as print-clock counts
//   hold-receiver  the Reader keeps its fixes, real or made, from the map view
//               and the other threads for the rest of the run: the program
//               stays as before its receiver's first fix
#include <string>

class CFixWait {
 public:
  // Called while the step waits; true once the newer fix is there.
  bool Ready();

 private:
  bool m_armed = false;
  double m_from = 0.0;  // days
};

std::string FixLine();
// False while there is no Reader yet.
bool HoldReceiver();
