#pragma once
// The map view's live vario record that the screen items are updated with
// between fixes: the newest fast vario value (m/s), -16384 when none came.
class CFastValue {
 public:
  double value = -16384.0;
};
