#pragma once
// The nearest airspaces of the warning pass for the navboxes: the nearest one
// outside and the nearest one above or below.
#include "mapscreen/navbox/NavBoxSource.h"

class CAirspaceWarningStep;

class CNavBoxAirspaces : public INavBoxAirspace {
 public:
  explicit CNavBoxAirspaces(CAirspaceWarningStep& pass) : m_pass(pass) {}
  bool GetNearest(bool vertical, NavAirspace& out) override;

 private:
  CAirspaceWarningStep& m_pass;
};
