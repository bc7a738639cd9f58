#pragma once
// The notification box's airspace buttons on the warning state. An alarm
// notice carries its airspace, which the box holds by a reference: it is used
// while it is still in the database (a data reload leaves it alone). Other
// airspace notices name the warned airspace by its index in the warning
// pass's enumeration, looked up when a button is pressed.
#include "airspace/database/AirspaceContainer.h"
#include "mapscreen/view/AirspaceActions.h"

class CAirspaceItem;
class CAirspaceWarningStep;

class CAirspaceButtons : public IAirspaceActions {
 public:
  CAirspaceButtons(CAirspaceContainer& database, CAirspaceWarningStep* pass) : m_database(database), m_pass(pass) {}
  bool IsSilenced(CItfBase* airspace) override;
  void Pause(int index, CItfBase* airspace, int64_t seconds) override;
  bool MuteOrAcknowledge(int index, CItfBase* airspace) override;
  CItfBase* Find(int index, CItfBase* airspace) override;

 private:
  // The item referenced and locked, or null when it is gone.
  CAirspaceItem* Take(int index, CItfBase* airspace, int lockType);

  CAirspaceContainer& m_database;
  CAirspaceWarningStep* m_pass;
};
